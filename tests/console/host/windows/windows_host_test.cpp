// The Windows host's own behaviour, run under Wine: what the POSIX tests provoke through
// POSIX itself, provoked here through Windows.
#include "console/console.h"
#include "console/file_errors.h"
#include "console/host/clock.h"
#include "console/host/windows/errors.h"
#include "console/host/windows/reserved_names.h"
#include "console/scripted_device.h"
#include "support/environment.h"
#include "support/screen_text.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sprite {
namespace {

namespace fs = std::filesystem;

// The part before the first dot decides, without regard to case or to spaces before that dot:
// "aux.tar.gz" counts as AUX and "nul .txt" as NUL. COM and LPT need exactly one digit from 1 to
// 9, so "COM0", "LPT10" and "COM" are ordinary names. So is "pic.con", where the device word is
// only the extension.
TEST(WindowsReservedNames, DevicesInAnyCaseWithAnyExtension)
{
    struct Case {
        const char* component;
        bool reserved;
    };
    const Case cases[] = {
        {"CON", true},      {"con", true},    {"Prn.bas", true},  {"aux.tar.gz", true},   {"NUL", true},
        {"nul .txt", true}, {"COM1", true},   {"com9.bas", true}, {"LPT1", true},         {"lpt9.x", true},
        {"COM0", false},    {"LPT10", false}, {"COM", false},     {"console.bas", false}, {"nul_.bas", false},
        {"pic.con", false}, {"xcon", false},  {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::windows::isReservedDeviceName(c.component), c.reserved) << '"' << c.component << '"';
}

// Each Windows error becomes a host error in errorKindOf, and errorNumberFor turns that, with the
// step that failed, into the program's error number. The step can decide: ERROR_FILE_NOT_FOUND is
// PathNotFound when a file is opened but IllegalFunctionCall when a program is started.
TEST(WindowsErrorTable, GetLastErrorEndsInTheSameNumbersAsOnLinux)
{
    struct Case {
        DWORD error;
        FileStep step;
        ErrorNumber number;
    };
    // A file that is busy (sharing or lock violation) gives PermissionDenied, while one that may
    // not be written (access denied, write protection) gives PathFileAccessError. The tests of
    // whole saves further down expect the messages of these two numbers.
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, FileStep::Open, errors::PathNotFound},
        {ERROR_PATH_NOT_FOUND, FileStep::Open, errors::PathNotFound},
        {ERROR_INVALID_DRIVE, FileStep::Open, errors::PathNotFound},
        {ERROR_SHARING_VIOLATION, FileStep::Open, errors::PermissionDenied},
        {ERROR_LOCK_VIOLATION, FileStep::WriteFile, errors::PermissionDenied},
        {ERROR_ACCESS_DENIED, FileStep::Open, errors::PathFileAccessError},
        {ERROR_WRITE_PROTECT, FileStep::WriteFile, errors::PathFileAccessError},
        {ERROR_TOO_MANY_OPEN_FILES, FileStep::Open, errors::TooManyFiles},
        {ERROR_FILENAME_EXCED_RANGE, FileStep::Open, errors::BadFileName},
        {ERROR_DISK_FULL, FileStep::WriteFile, errors::DiskFull},
        {ERROR_HANDLE_DISK_FULL, FileStep::WriteFile, errors::DiskFull},
        {ERROR_NOT_ENOUGH_MEMORY, FileStep::StartProgram, errors::OutOfMemory},
        {ERROR_FILE_NOT_FOUND, FileStep::StartProgram, errors::IllegalFunctionCall},
        {ERROR_BROKEN_PIPE, FileStep::WriteDevice, errors::DeviceIoError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorNumberFor(host::windows::errorKindOf(c.error), c.step), c.number) << "error " << c.error;
}

TEST(WindowsClock, TimesTheProcessFromItsStart)
{
    const auto sinceStart = host::msSinceProcessStart();
    ASSERT_TRUE(sinceStart.has_value());
    EXPECT_GE(*sinceStart, 0.0);
    // Ten minutes is a generous age for a test process, yet small enough to expose a time counted
    // from the calendar's epoch.
    EXPECT_LT(*sinceStart, 600000.0);
    const double first = host::monotonicMs();
    Sleep(20);
    // Sleep works in clock ticks and may end a little early, so 15 ms is enough. There is no upper
    // bound, because a loaded machine can wake the thread much later.
    EXPECT_GE(host::monotonicMs() - first, 15.0);
}

// Every test runs in a directory of its own, which is also the current directory.
class WindowsFilesTest : public ::testing::Test {
protected:
    test::TemporaryDirectory m_directory;
    // Members are initialised in the order of their declaration, so this one must stay below
    // m_directory, which it reads.
    const fs::path dir = m_directory.path();

    // Runs the body as a program and returns the message of its error stop, or "" when
    // the program ended without one.
    std::string errorOf(const std::function<void(Console&)>& body)
    {
        // The message starts the screen and may wrap over several rows.
        const std::string screen = test::programScreen(body);
        // The text in front of " in module " is the message. A screen without that marker counts
        // as a program that ended normally, whatever else it shows.
        const auto at = screen.find(" in module ");
        return at == std::string::npos ? "" : screen.substr(0, at);
    }

    // Opens, writes one line and closes through the console, so a refusal at any of the three
    // steps comes back as the message. The last argument of writeText ends the line, which is why
    // a successful save of "NEW" leaves "NEW\r\n" on the disk.
    std::string saveError(const std::string& name, const std::string& text = "NEW")
    {
        return errorOf([&](Console& c) {
            c.openOutputFile(name, 1);
            c.writeText(1, text, true);
            c.closeFile(1);
        });
    }

    static std::wstring wide(const fs::path& path) { return path.wstring(); }
};

TEST_F(WindowsFilesTest, LineEndsReachTheDiskAsCrLfAlone)
{
    EXPECT_EQ(errorOf([](Console& c) {
                  c.openOutputFile("sprite.bas", 1);
                  c.writeText(1, "DATA 1 ", true);
                  c.writeNumber(1, 12.0f, true);
                  c.closeFile(1);
              }),
              "");
    // A number is written with a space on each side, so 12 becomes " 12 ", and the space that ends
    // "DATA 1 " is kept. A text mode on top of this would show up here as "\r\r\n".
    EXPECT_EQ(test::fileBytes(dir / "sprite.bas"), "DATA 1 \r\n 12 \r\n");
    EXPECT_EQ(m_directory.entries(), (std::set<std::string>{"sprite.bas"}));
}

TEST_F(WindowsFilesTest, ReservedDeviceNamesAreRefusedInAnyDirectory)
{
    fs::create_directory(dir / "sub");
    // Both separators are tried, and "nul\\pic.bas" has the device name as its directory, so each
    // component counts and not just the last.
    for (const char* name :
         {"con", "NUL.bas", "Com1.txt", "lpt9.bas", "aux .bas", "sub\\prn", "sub/con.bas", "nul\\pic.bas"})
        EXPECT_EQ(saveError(name), "Device unavailable") << name;
    EXPECT_EQ(m_directory.entries(), (std::set<std::string>{"sub"}));
}

TEST_F(WindowsFilesTest, TheSameNameInAnotherCaseIsTheSameFile)
{
    test::writeBytes(dir / "pic.bas", "OLD\r\n");
    EXPECT_EQ(saveError("PIC.BAS"), "");
    EXPECT_EQ(m_directory.entries(), (std::set<std::string>{"pic.bas"}));
    EXPECT_EQ(test::fileBytes(dir / "pic.bas"), "NEW\r\n");

    // pic.bas is on the disk before it is opened and new.bas is not; the clash with the other
    // spelling must be noticed in both cases.
    for (const char* existing : {"pic.bas", "new.bas"}) {
        EXPECT_EQ(errorOf([&](Console& c) {
                      c.openOutputFile(existing, 1);
                      std::string other = existing;
                      for (char& ch : other)
                          ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                      c.openOutputFile(other, 2);
                  }),
                  "File already open")
            << existing;
    }
}

TEST_F(WindowsFilesTest, DriveLettersNameRealDrives)
{
    const std::string here = dir.string();
    // The letter and colon are cut from the front of this path below, which works only for a path
    // of the form C:\dir and not for a network path.
    ASSERT_EQ(here[1], ':') << here;
    // The drive of the current directory, with a relative name and with a full path.
    EXPECT_EQ(saveError(here.substr(0, 2) + "rel.bas"), "");
    EXPECT_EQ(saveError(here + "\\full.bas"), "");
    // A drive letter without a backslash after it, as in C:rel.bas, means the current directory of
    // that drive. The file therefore belongs in the test's directory and not in the root.
    EXPECT_EQ(test::fileBytes(dir / "rel.bas"), "NEW\r\n");
    EXPECT_EQ(test::fileBytes(dir / "full.bas"), "NEW\r\n");

    // A drive letter that names no drive.
    const DWORD drives = GetLogicalDrives();
    char missing = 0;
    // Bit 0 of the mask stands for A, so D is bit 3. The search runs from Q down to D and stops at
    // the first letter whose bit is clear; if all of them are in use, missing stays 0 and the test
    // fails below.
    for (char letter = 'Q'; letter >= 'D' && missing == 0; --letter)
        if (!(drives & (1u << (letter - 'A'))))
            missing = letter;
    ASSERT_NE(missing, 0);
    EXPECT_EQ(saveError(std::string(1, missing) + ":\\pic.bas"), "Path not found");
}

TEST_F(WindowsFilesTest, AFileOpenElsewhereWithoutSharingOrLockedIsRefusedAndKept)
{
    const fs::path path = dir / "busy.bas";
    test::writeBytes(path, "OLD\r\n");
    {
        // A share mode of 0 lets nobody else open the file while this handle exists, so the save
        // meets a sharing violation. The handle must be closed before the second block, which
        // needs to open the file itself.
        HANDLE held = CreateFileW(wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(saveError("busy.bas"), "Permission denied");
        CloseHandle(held);
    }
    {
        // This handle shares everything, so the file can still be opened and only the lock on its
        // bytes stands in the way of the save.
        HANDLE locker =
            CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(locker, INVALID_HANDLE_VALUE);
        OVERLAPPED whole{};
        // The range starts at the offset in whole, which is 0, and MAXDWORD in both halves of the
        // length takes in the entire file. The lock belongs to this handle and so also holds
        // against other handles of the same process. Unlocking must name the same range.
        ASSERT_TRUE(LockFileEx(locker, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
        EXPECT_EQ(saveError("busy.bas"), "Permission denied");
        UnlockFileEx(locker, 0, MAXDWORD, MAXDWORD, &whole);
        CloseHandle(locker);
    }
    EXPECT_EQ(test::fileBytes(path), "OLD\r\n");
    EXPECT_EQ(m_directory.entries(), (std::set<std::string>{"busy.bas"}));
    // Free again, it is replaced.
    EXPECT_EQ(saveError("busy.bas"), "");
    EXPECT_EQ(test::fileBytes(path), "NEW\r\n");
}

// A previewer or an indexer reading the file lets others write it but not delete it, so it
// cannot be replaced: the complete new content is written over the old in place, and no
// temporary file stays behind.
TEST_F(WindowsFilesTest, AFileOpenElsewhereForReadingIsWrittenInPlace)
{
    const fs::path path = dir / "shown.bas";
    test::writeBytes(path, "AN OLDER AND LONGER TEXT\r\n");
    // FILE_SHARE_DELETE is left out on purpose: without it Windows lets others write the file but
    // not delete or rename it, which is the case under test.
    HANDLE reader = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(saveError("shown.bas"), "");
    char seen[32] = {};
    DWORD got = 0;
    // This handle was opened before the save, so finding the new text through it proves that the
    // same file was written and not another put under its name. The old text was longer, so the
    // exact match also shows that its tail was cut off.
    EXPECT_TRUE(ReadFile(reader, seen, sizeof seen, &got, nullptr));
    EXPECT_EQ(std::string(seen, got), "NEW\r\n");
    CloseHandle(reader);
    EXPECT_EQ(test::fileBytes(path), "NEW\r\n");
    EXPECT_EQ(m_directory.entries(), (std::set<std::string>{"shown.bas"}));
}

TEST_F(WindowsFilesTest, AReadOnlyFileIsRefusedAndKept)
{
    const fs::path path = dir / "locked.bas";
    test::writeBytes(path, "OLD\r\n");
    ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(saveError("locked.bas"), "Path/File access error");
    EXPECT_EQ(test::fileBytes(path), "OLD\r\n");
    EXPECT_EQ(m_directory.entries(), (std::set<std::string>{"locked.bas"}));
    // Windows does not delete a file that is read-only, so the attribute is cleared once the
    // checks are done.
    SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFilesTest, AReplacedFileKeepsItsAttributes)
{
    const fs::path path = dir / "kept.bas";
    test::writeBytes(path, "OLD\r\n");
    ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(saveError("kept.bas"), "");
    EXPECT_EQ(test::fileBytes(path), "NEW\r\n");
    // Only the hidden attribute is checked, because Windows sets the archive attribute on newly
    // written files by itself and it would prove nothing.
    EXPECT_TRUE(GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// The directory line of the final screen: COMSPEC's interpreter answers "cd", and without
// COMSPEC the program answers it itself; both show the drive and the directory.
TEST_F(WindowsFilesTest, CdShowsTheDriveAndDirectory)
{
    wchar_t current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    const std::string expected = fs::path(current).string();
    // The check below reads a single row, and a longer path would wrap into the next one and move
    // the cursor further down.
    ASSERT_LE(expected.size(), 40u) << "the test's directory must fit on one row";
    const char* comspec = std::getenv("COMSPEC");
    ASSERT_NE(comspec, nullptr) << "Windows always names its command interpreter";
    // A copy is needed because the loop removes the variable that the pointer from getenv refers
    // to.
    const std::string saved = comspec;
    // The pass with COMSPEC must come first, since the second pass removes it and it is set again
    // only after the loop.
    for (bool withComspec : {true, false}) {
        if (!withComspec)
            test::unsetEnvironment("COMSPEC");
        // Each pass gets its own device and console, so that text from the first cannot satisfy
        // the check in the second.
        ScriptedDevice device;
        Console console(device);
        console.setMode(ScreenMode::Screen13);
        console.setTextPosition(5, 1);
        console.runCommand("cd");
        EXPECT_EQ(test::rowText(console, 5), expected) << "with COMSPEC: " << withComspec;
        // One line of output starting on row 5 must leave the cursor at the start of row 6, with
        // no blank line added.
        EXPECT_EQ(console.textRow(), 6);
        EXPECT_EQ(console.textColumn(), 1);
    }
    // Every ASSERT in this test comes before the variable is removed, so a failed one cannot
    // return early and leave later tests without COMSPEC.
    test::setEnvironment("COMSPEC", saved);
}

} // namespace
} // namespace sprite
