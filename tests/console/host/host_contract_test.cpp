// What every host promises the program, checked through the host interface alone: the
// same tests run natively on Linux and under Wine against the Windows host. Where the
// hosts differ by design (names that differ only in case, device names), the test asks
// the host which rule it follows rather than branching on the platform.
#include "console/host/host_error.h"
#include "console/host/name_limits.h"
#include "console/host/process.h"
#include "console/host/read_file.h"
#include "console/host/replace_file.h"
#include "console/host/temporary_name.h"
#include "support/child_process.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <filesystem>
#include <set>
#include <string>

namespace sprite::host {
namespace {

namespace fs = std::filesystem;
using test::fileBytes;
using test::writeBytes;

#ifdef _WIN32
constexpr bool kDeviceNamesReserved = true;
#else
constexpr bool kDeviceNamesReserved = false;
#endif

// Bytes that a text mode, a code page or a lost last line end would change.
const std::string kBytes = std::string("DATA 1 , 2 \r\n\0\xff caf\xc3\xa9\n\r", 21);

// An attribute the file's owner gave it, which a replacement must keep: the permissions
// on POSIX, the hidden attribute on Windows.
void giveOwnAttributes(const fs::path& path)
{
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesW(path.wstring().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
#else
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
#endif
}

bool hasOwnAttributes(const fs::path& path)
{
#ifdef _WIN32
    return (GetFileAttributesW(path.wstring().c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
#else
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & 07777) == 0604;
#endif
}

// A process number that no process has now.
long deadProcess()
{
    for (long candidate = 4194301; candidate > 1000; candidate -= 4)
        if (!processRuns(candidate))
            return candidate;
    return 0;
}

class HostContract : public ::testing::Test {
protected:
    test::TemporaryDirectory m_directory;
    std::set<std::string> entries() const { return m_directory.entries(); }
};

TEST_F(HostContract, ReplaceGivesTheFileExactlyTheBytesAndLeavesNothingBeside)
{
    EXPECT_FALSE(replaceFile("new.bas", kBytes));
    writeBytes("old.bas", "an older and longer content");
    EXPECT_FALSE(replaceFile("old.bas", kBytes));
    EXPECT_FALSE(replaceFile("empty.bas", ""));
    EXPECT_EQ(fileBytes("new.bas"), kBytes);
    EXPECT_EQ(fileBytes("old.bas"), kBytes);
    EXPECT_EQ(fileBytes("empty.bas"), "");
    EXPECT_EQ(entries(), (std::set<std::string>{"empty.bas", "new.bas", "old.bas"}));
}

TEST_F(HostContract, ANewFileOnlyTakesAFreeName)
{
    writeBytes("taken.bas", "old");
    const auto refused = replaceFile("taken.bas", kBytes, IfExists::Refuse);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, HostError::AlreadyExists);
    EXPECT_FALSE(replaceFile("free.bas", kBytes, IfExists::Refuse));
    EXPECT_EQ(fileBytes("taken.bas"), "old");
    EXPECT_EQ(fileBytes("free.bas"), kBytes);
    EXPECT_EQ(entries(), (std::set<std::string>{"free.bas", "taken.bas"}));
}

TEST_F(HostContract, AReplacedFileKeepsTheAttributesItsOwnerGaveIt)
{
    writeBytes("kept.bas", "old");
    giveOwnAttributes("kept.bas");
    EXPECT_FALSE(replaceFile("kept.bas", kBytes));
    EXPECT_EQ(fileBytes("kept.bas"), kBytes);
    EXPECT_TRUE(hasOwnAttributes("kept.bas"));
}

// The host's lock on a file about to be replaced keeps a second save off it until the
// first is done.
TEST_F(HostContract, AFileHeldForReplacingIsRefusedToAnotherSave)
{
    writeBytes("busy.bas", "old");
    {
        auto directory = Directory::open(".");
        ASSERT_TRUE(directory);
        auto held = directory->openForWriting("busy.bas");
        ASSERT_TRUE(held);
        ASSERT_EQ(held->kind, OpenedName::Kind::RegularFile);
        const auto refused = replaceFile("busy.bas", kBytes);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->error, HostError::InUse);
        EXPECT_EQ(refused->step, FileStep::Open);
        EXPECT_EQ(fileBytes("busy.bas"), "old");
    }
    EXPECT_FALSE(replaceFile("busy.bas", kBytes));
    EXPECT_EQ(fileBytes("busy.bas"), kBytes);
}

TEST_F(HostContract, NamesThatDifferInCaseAreOneFileWhereTheHostSaysSo)
{
    writeBytes("Pic.bas", "old");
    EXPECT_FALSE(replaceFile("PIC.BAS", kBytes));
    if (nameIdentity("Pic.bas") == nameIdentity("PIC.BAS")) {
        // The name keeps the spelling it was made with.
        EXPECT_EQ(entries(), (std::set<std::string>{"Pic.bas"}));
        EXPECT_EQ(fileBytes("Pic.bas"), kBytes);
    } else {
        EXPECT_EQ(entries(), (std::set<std::string>{"PIC.BAS", "Pic.bas"}));
        EXPECT_EQ(fileBytes("Pic.bas"), "old");
    }
}

TEST_F(HostContract, DeviceNamesAreNeverMadeFilesWhereTheHostReservesThem)
{
    fs::create_directory("sub");
    for (const char* name : {"con.bas", "sub/NUL", "Com1.txt"}) {
        const auto failure = replaceFile(name, kBytes);
        if (kDeviceNamesReserved) {
            ASSERT_TRUE(failure) << name;
            EXPECT_EQ(failure->error, HostError::DeviceMissing) << name;
        } else {
            EXPECT_FALSE(failure) << name;
            EXPECT_EQ(fileBytes(name), kBytes) << name;
        }
    }
}

// A read-only file stops every user on Windows and an ordinary user on POSIX, which the
// test becomes when it runs as root. Which step is refused is the host's affair (Wine run
// as root opens the file and refuses the rename); both steps give the same error.
TEST_F(HostContract, AReadOnlyFileIsRefusedAndKept)
{
    writeBytes("read-only.bas", "old");
    fs::permissions("read-only.bas", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::permissions(m_directory.path(), fs::perms::all, fs::perm_options::add);
    EXPECT_TRUE(test::asOrdinaryUser(m_directory.path(), [] {
        const auto refused = replaceFile("read-only.bas", kBytes);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->error, HostError::AccessDenied);
    }));
    EXPECT_EQ(fileBytes("read-only.bas"), "old");
    EXPECT_EQ(entries(), (std::set<std::string>{"read-only.bas"}));
    fs::permissions("read-only.bas", fs::perms::owner_write, fs::perm_options::add);
}

// What a killed run left goes with the next save of the same target: a file of that
// name that is empty (killed before its first write) or begins as the new content
// begins. What a running one is writing, what was
// left of another target's save, a file of the name that holds something else (the
// user's own), and anything else, stays.
TEST_F(HostContract, ASaveRemovesTheTemporaryFilesOfRunsThatNoLongerRun)
{
    const long dead = deadProcess();
    ASSERT_NE(dead, 0);
    const std::string begun = std::string(kBytes.substr(0, ReplacementFile::kStaleMarkBytes)) + "unfinished";
    const std::string left = temporaryNameFor("pic.bas", dead, 0);
    const std::string usersOwn = temporaryNameFor("pic.bas", dead, 1);
    const std::string leftEmpty = temporaryNameFor("pic.bas", dead, 2);
    const std::string leftForOther = temporaryNameFor("other.bas", dead, 3);
    const std::string ours = temporaryNameFor("pic.bas", processId(), 999);
    for (const std::string& name : {left, leftForOther, ours, std::string(".notes.txt")})
        writeBytes(name, begun);
    writeBytes(usersOwn, "unfinished");
    writeBytes(leftEmpty, "");
    fs::create_directory(temporaryNameFor("folder.bas", dead, 0));
    EXPECT_FALSE(replaceFile("pic.bas", kBytes));
    EXPECT_EQ(entries(), (std::set<std::string>{".notes.txt", usersOwn, leftForOther, ours,
                                                temporaryNameFor("folder.bas", dead, 0), "pic.bas"}));
}

TEST_F(HostContract, AWholeFileIsReadUpToItsBound)
{
    writeBytes("sprite.bas", kBytes);
    auto whole = readWholeFile("sprite.bas", 64);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, kBytes);
    // One byte beyond the bound says the file is larger.
    auto bounded = readWholeFile("sprite.bas", 5);
    ASSERT_TRUE(bounded);
    EXPECT_EQ(*bounded, kBytes.substr(0, 6));

    fs::create_directory("folder.bas");
    const struct {
        const char* name;
        HostError error;
    } refusals[] = {{"missing.bas", HostError::NotFound}, {"folder.bas", HostError::IsADirectory}};
    for (const auto& r : refusals) {
        auto read = readWholeFile(r.name, 64);
        ASSERT_FALSE(read) << r.name;
        EXPECT_EQ(read.error(), r.error) << r.name;
    }
}

// The same refusal for the same fault on every host, at the step where it happens.
TEST_F(HostContract, RefusalsAreTheSameOnEveryHost)
{
    fs::create_directory("folder");
    writeBytes("file.bas", "old");
    const struct {
        const char* path;
        HostError error;
    } cases[] = {
        {"missing/pic.bas", HostError::NotFound},
        {"folder", HostError::IsADirectory},
        {"folder/", HostError::IsADirectory},
        {"file.bas/pic.bas", HostError::NotADirectory},
    };
    for (const auto& c : cases) {
        const auto failure = replaceFile(c.path, kBytes);
        ASSERT_TRUE(failure) << c.path;
        EXPECT_EQ(failure->error, c.error) << c.path;
        EXPECT_EQ(failure->step, FileStep::Open) << c.path;
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"file.bas", "folder"}));
    EXPECT_TRUE(fs::is_empty("folder"));
}

TEST(HostErrorWords, EachRefusalInTheSystemsWords)
{
    const struct {
        HostError error;
        const char* words;
    } cases[] = {
        {HostError::NotFound, "No such file or directory"},
        {HostError::NotADirectory, "Not a directory"},
        {HostError::AlreadyExists, "File exists"},
        {HostError::NameTooLong, "File name too long"},
        {HostError::TooManyOpenFiles, "Too many open files"},
        {HostError::InUse, "Device or resource busy"},
        {HostError::DeviceNotConnected, "No such device or address"},
        {HostError::DeviceMissing, "No such device"},
        {HostError::NoSpace, "No space left on device"},
        {HostError::FileTooLarge, "File too large"},
        {HostError::OutOfMemory, "Cannot allocate memory"},
        {HostError::IoError, "Input/output error"},
        {HostError::BrokenPipe, "Broken pipe"},
        {HostError::AccessDenied, "Permission denied"},
        {HostError::NotPermitted, "Operation not permitted"},
        {HostError::ReadOnlyFileSystem, "Read-only file system"},
        {HostError::IsADirectory, "Is a directory"},
        {HostError::NotARegularFile, "not a regular file"},
        {HostError::LinkLoop, "Too many levels of symbolic links"},
        {HostError::Other, "the system refused it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(c.error), c.words);
}

} // namespace
} // namespace sprite::host
