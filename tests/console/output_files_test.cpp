#include "console/console.h"
#include "console/output_files.h"
#include "console/scripted_device.h"
#include "support/child_process.h"
#include "support/screen_text.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

// What POSIX alone shows is provoked through POSIX itself: locks, links, users, limits,
// devices and pipes (console/host/windows/ has the Windows counterparts).
#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

extern char** environ;
#endif

namespace sprite {
namespace {

namespace fs = std::filesystem;

// Every test runs in a directory of its own, which is also the current directory, so
// relative names land there; the old current directory comes back afterwards.
class OutputFilesTest : public ::testing::Test {
protected:
    test::TemporaryDirectory m_directory;
    const fs::path dir = m_directory.path();

    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            names.insert(entry.path().lexically_relative(dir).string());
        return names;
    }

    // Runs the body as a program and returns the message of its error stop, or "" when
    // the program ended without one.
    std::string errorOf(const std::function<void(Console&)>& body)
    {
        // The message starts the screen and may wrap over several rows.
        const std::string screen = test::programScreen(body);
        const auto at = screen.find(" in module ");
        if (at == std::string::npos)
            return "";
        EXPECT_NE(screen.find("Hit any key to return to system", at), std::string::npos);
        return screen.substr(0, at);
    }
};

// ---------------------------------------------------------------------------------------
// Writing

TEST_F(OutputFilesTest, ItemsAndLineEnds)
{
    EXPECT_EQ(errorOf([](Console& c) {
                  c.openOutputFile("sprite.bas", 1);
                  c.writeText(1, "SCREEN 13", true);
                  c.writeText(1, "DATA ", false);
                  c.writeNumber(1, 15.0f, false);
                  c.writeText(1, ",", false);
                  c.writeNumber(1, -2.5f, true);
                  c.writeText(1, std::string(333, 'x'), true);
                  c.writeNumber(1, 0.0f, true);
                  c.closeFile(1);
                  c.closeFile(1); // a channel that is not open is skipped
                  c.closeFile(7);
              }),
              "");
    EXPECT_EQ(test::fileBytes(dir / "sprite.bas"),
              "SCREEN 13\r\nDATA  15 ,-2.5 \r\n" + std::string(333, 'x') + "\r\n 0 \r\n");
}

TEST_F(OutputFilesTest, ReplacesTheOldFileOnlyWhenClosed)
{
    test::writeBytes(dir / "pic.bas", "old content\r\n");
#ifndef _WIN32
    chmod((dir / "pic.bas").c_str(), 0640);
#endif
    OutputFiles files;
    files.open("pic.bas", 1);
    const std::string big(2000, 'n'); // more than one buffer of 512 bytes
    files.write(1, big);
    EXPECT_EQ(test::fileBytes(dir / "pic.bas"), "old content\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"pic.bas"});
    files.close(1);
    EXPECT_EQ(test::fileBytes(dir / "pic.bas"), big);
#ifndef _WIN32
    EXPECT_EQ(fs::status(dir / "pic.bas").permissions(), fs::perms(0640));
#endif
    EXPECT_EQ(entries(), std::set<std::string>{"pic.bas"});
    EXPECT_FALSE(files.isOpen(1));
}

// A file far larger than any sprite's is held whole too, and replaces the old file only
// at the close.
TEST_F(OutputFilesTest, ALargeFileIsReplacedOnlyWhenClosedToo)
{
    test::writeBytes(dir / "big.bas", "old");
    const std::string line = std::string(998, 'b') + "\r\n";
    {
        OutputFiles files;
        files.open("big.bas", 1);
        for (int i = 0; i < 100; ++i)
            files.write(1, line);
        EXPECT_EQ(entries(), std::set<std::string>{"big.bas"}) << "nothing beside the old file yet";
        // Unwinding without a close leaves the old file.
    }
    EXPECT_EQ(test::fileBytes(dir / "big.bas"), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"big.bas"});

    OutputFiles files;
    files.open("big.bas", 1);
    for (int i = 0; i < 100; ++i)
        files.write(1, line);
    EXPECT_EQ(test::fileBytes(dir / "big.bas"), "old");
    files.close(1);
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += line;
    EXPECT_EQ(test::fileBytes(dir / "big.bas"), expected);
    EXPECT_EQ(entries(), std::set<std::string>{"big.bas"});
}

TEST_F(OutputFilesTest, NothingWrittenLeavesAnEmptyFile)
{
    test::writeBytes(dir / "old.bas", "old");
    OutputFiles files;
    files.open("old.bas", 1);
    files.open("new.bas", 2);
    files.close(1);
    files.close(2);
    EXPECT_EQ(test::fileBytes(dir / "old.bas"), "");
    EXPECT_TRUE(fs::is_regular_file(dir / "new.bas"));
    EXPECT_EQ(fs::file_size(dir / "new.bas"), 0u);
#ifndef _WIN32
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(dir / "new.bas").permissions(), fs::perms(0666 & ~mask));
#endif
}

#ifndef _WIN32
TEST_F(OutputFilesTest, POSIX_ONLY_NamesOnThisHost)
{
    fs::create_directories(dir / "sub" / "deeper");
    struct Case {
        std::string name;
        fs::path lands;
    };
    const Case cases[] = {
        {"MyFile.Bas", "MyFile.Bas"},                               // the case is kept
        {"a-very-long-file-name.bas", "a-very-long-file-name.bas"}, // no 8.3 shortening
        {"sub\\x.bas", "sub/x.bas"},                                // a backslash separates directories
        {"sub/deeper/../y.bas", "sub/y.bas"},
        {"./sub/./z", "sub/z"},
        {"noextension", "noextension"},
        {".hidden", ".hidden"},
        {"lpt1", "lpt1"}, // a device only with its colon
        {(dir / "absolute.bas").string(), "absolute.bas"},
    };
    for (const Case& c : cases) {
        OutputFiles files;
        files.open(c.name, 3);
        files.write(3, c.name);
        files.close(3);
        EXPECT_EQ(test::fileBytes(dir / c.lands), c.name) << c.name;
    }
}
#endif

#ifndef _WIN32
TEST_F(OutputFilesTest, POSIX_ONLY_WritesThroughASymbolicLink)
{
    fs::create_directory(dir / "real");
    test::writeBytes(dir / "real" / "target.bas", "old");
    fs::create_symlink("real/target.bas", dir / "link.bas");
    OutputFiles files;
    files.open("link.bas", 1);
    files.write(1, "new");
    files.close(1);
    EXPECT_TRUE(fs::is_symlink(dir / "link.bas"));
    EXPECT_EQ(test::fileBytes(dir / "real" / "target.bas"), "new");
    EXPECT_EQ(entries(), (std::set<std::string>{"link.bas", "real", "real/target.bas"}));
}
#endif

#ifndef _WIN32
TEST_F(OutputFilesTest, POSIX_ONLY_ADeepCurrentDirectoryTakesAShortName)
{
    // Deeper than the longest path the system takes in one piece, so only a name taken
    // relative to the current directory can be opened.
    const std::string component(200, 'd');
    int depth = 0;
    for (; depth * 201 < PATH_MAX + 1000; ++depth) {
        ASSERT_EQ(mkdir(component.c_str(), 0755), 0);
        ASSERT_EQ(chdir(component.c_str()), 0);
    }
    OutputFiles files;
    files.open("a.bas", 1);
    files.write(1, "deep");
    files.close(1);
    EXPECT_EQ(test::fileBytes("a.bas"), "deep");
    unlink("a.bas");
    for (; depth > 0; --depth) {
        ASSERT_EQ(chdir(".."), 0);
        ASSERT_EQ(rmdir(component.c_str()), 0);
    }
}
#endif

TEST_F(OutputFilesTest, AbandonedFilesStayAsTheyWere)
{
    test::writeBytes(dir / "keep.bas", "keep");
    {
        OutputFiles files;
        files.open("keep.bas", 1);
        files.open("fresh.bas", 2);
        files.write(1, std::string(1500, 'x'));
        files.abandonAll();
        EXPECT_FALSE(files.isOpen(1));
        files.open("keep.bas", 1);
        files.write(1, "x");
        // Unwinding without a close is a failed run too.
    }
    EXPECT_EQ(test::fileBytes(dir / "keep.bas"), "keep");
    EXPECT_EQ(entries(), std::set<std::string>{"keep.bas"});

    OutputFiles files;
    files.open("keep.bas", 1);
    files.write(1, "done");
    files.closeAll();
    EXPECT_EQ(test::fileBytes(dir / "keep.bas"), "done");
}

#ifndef _WIN32
// ---------------------------------------------------------------------------------------
// Refusals at open: each ends the run with its message, and the old file and the
// directory are exactly as they were.

TEST_F(OutputFilesTest, POSIX_ONLY_RefusedNames)
{
    test::writeBytes(dir / "old.bas", "OLD\r\n");
    test::writeBytes(dir / "plain.txt", "plain");
    fs::create_directory(dir / "sub");
    struct Case {
        std::string name;
        const char* message;
    };
    const std::string bad = "Bad file name";
    const Case cases[] = {
        {"", "Bad file name or number"},
        {"lpt1:", "Device unavailable"},
        {"KyBd:x", "Device unavailable"},
        {"com2:old.bas", "Device unavailable"},
        {"PIPE:", "Device unavailable"},
        {"my:file", "Bad file name"},
        {"a*b", "Bad file name"},
        {"a?b", "Bad file name"},
        {"old.bas*", "Bad file name"},
        {"a\"b", "Bad file name"},
        {"a+b", "Bad file name"},
        {"a,b", "Bad file name"},
        {"a;b", "Bad file name"},
        {"a<b", "Bad file name"},
        {"a=b", "Bad file name"},
        {"a>b", "Bad file name"},
        {"a[b", "Bad file name"},
        {"a]b", "Bad file name"},
        {"a|b", "Bad file name"},
        {"a\tb", "Bad file name"},
        {"a\x7f"
         "b",
         "Bad file name"},
        {"caf\xe9", "Bad file name"},
        {"a.b.c", "Bad file name"},
        {"x.y.z/a", "Bad file name"},
        {"...", "Bad file name"},
        {"c:a*b", "Bad file name"},
        {std::string(NAME_MAX + 1, 'n'), "Bad file name"},
        {"sub/" + std::string(NAME_MAX + 1, 'n'), "Bad file name"},
        {"nodir/x.bas", "Path not found"},
        {"sub/nodir/x.bas", "Path not found"},
        {"plain.txt/x.bas", "Path not found"},
        {"c:old.bas", "Path not found"},
        {"sub", "Path/File access error"},
        {"sub/", "Path/File access error"},
        {".", "Path/File access error"},
        {"sub/..", "Path/File access error"},
        {"/", "Path/File access error"},
    };
    for (const Case& c : cases) {
        const auto before = entries();
        EXPECT_EQ(errorOf([&](Console& console) {
                      console.openOutputFile(c.name, 1);
                      console.writeText(1, "NEW", true);
                      console.closeFile(1);
                  }),
                  c.message)
            << "[" << c.name << "]";
        EXPECT_EQ(test::fileBytes(dir / "old.bas"), "OLD\r\n") << c.name;
        EXPECT_EQ(entries(), before) << c.name;
    }

    // A path longer than the system takes, made of names that are each short enough.
    std::string longPath;
    while (longPath.size() < PATH_MAX)
        longPath += std::string(99, 'p') + "/";
    longPath += "x.bas";
    EXPECT_EQ(checkOutputFileName(longPath), errors::BadFileName);
    EXPECT_EQ(errorOf([&](Console& console) { console.openOutputFile(longPath, 1); }), bad);
}

TEST_F(OutputFilesTest, POSIX_ONLY_ChannelsAndFilesAlreadyOpen)
{
    test::writeBytes(dir / "old.bas", "OLD");
    fs::create_symlink("old.bas", dir / "alias.bas");
    struct Case {
        std::function<void(Console&)> body;
        const char* message;
    };
    const Case cases[] = {
        {[](Console& c) { c.openOutputFile("a.bas", 0); }, "Bad file name or number"},
        {[](Console& c) { c.openOutputFile("a.bas", 256); }, "Bad file name or number"},
        {[](Console& c) { c.openOutputFile("a.bas", -1); }, "Bad file name or number"},
        {[](Console& c) { c.writeText(1, "x", true); }, "Bad file name or number"},
        {[](Console& c) { c.writeNumber(300, 1.0f, true); }, "Bad file name or number"},
        {[](Console& c) {
             c.openOutputFile("a.bas", 1);
             c.openOutputFile("b.bas", 1);
         },
         "File already open"},
        {[](Console& c) {
             c.openOutputFile("old.bas", 1);
             c.openOutputFile("./sub/../old.bas", 2);
         },
         "File already open"},
        {[](Console& c) {
             c.openOutputFile("old.bas", 255);
             c.openOutputFile("alias.bas", 2);
         },
         "File already open"},
        {[](Console& c) {
             c.openOutputFile("new.bas", 1);
             c.openOutputFile((fs::current_path() / "new.bas").string(), 2);
         },
         "File already open"},
    };
    fs::create_directory(dir / "sub");
    for (const Case& c : cases) {
        const auto before = entries();
        EXPECT_EQ(errorOf([&](Console& console) {
                      c.body(console);
                      console.writeText(1, "NEW", true);
                  }),
                  c.message);
        EXPECT_EQ(test::fileBytes(dir / "old.bas"), "OLD");
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(OutputFilesTest, POSIX_ONLY_LockedFile)
{
    test::writeBytes(dir / "old.bas", "OLD");
    const int holder = open((dir / "old.bas").c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_EQ(errorOf([](Console& c) { c.openOutputFile("old.bas", 1); }), "Permission denied");
    close(holder);
    EXPECT_EQ(test::fileBytes(dir / "old.bas"), "OLD");
    EXPECT_EQ(entries(), std::set<std::string>{"old.bas"});
}

// Another process's write lock of any kind refuses the save: an fcntl lock on part of the
// file, or an open-file-description lock.
TEST_F(OutputFilesTest, POSIX_ONLY_OtherKindsOfLock)
{
    for (const int command : {F_SETLK, F_OFD_SETLK}) {
        SCOPED_TRACE(command == F_SETLK ? "fcntl lock" : "open-file-description lock");
        test::writeBytes(dir / "old.bas", "OLD");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            const int fd = open((dir / "old.bas").c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 1;
            lock.l_len = 1;
            const char answer = fd >= 0 && fcntl(fd, command, &lock) == 0 ? 'y' : 'n';
            if (write(ready[1], &answer, 1) != 1)
                _exit(1);
            pause();
            _exit(0);
        }
        char answer = 0;
        ASSERT_EQ(read(ready[0], &answer, 1), 1);
        close(ready[0]);
        close(ready[1]);
        EXPECT_EQ(answer, 'y');
        EXPECT_EQ(errorOf([](Console& c) { c.openOutputFile("old.bas", 1); }), "Permission denied");
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        EXPECT_EQ(test::fileBytes(dir / "old.bas"), "OLD");
        EXPECT_EQ(entries(), std::set<std::string>{"old.bas"});
    }
}

// A run killed while it replaced a file leaves its temporary file; the next save of the
// same target removes the ones whose maker no longer runs and that are empty (killed
// before the first write: nothing is lost) or begin as the new content begins, and
// nothing else: not the temporary files of other targets, and not a file of the user's
// that only looks like one.
TEST_F(OutputFilesTest, POSIX_ONLY_TheNextSaveRemovesTemporaryFilesOfRunsThatEnded)
{
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const auto ofGone = [&](const std::string& target, int serial) {
        return "." + target + ".sprite-" + std::to_string(gone) + "-" + std::to_string(serial) + ".tmp";
    };
    const struct {
        std::string name;
        std::string bytes;
        bool removed;
    } files[] = {
        {ofGone("pic.bas", 0), "SCREEN 13 'PARTIAL", true},
        {ofGone("pic.bas", 1), "SCREEN 1", true},
        {ofGone("pic.bas", 2), "my own notes, named oddly", false},
        {ofGone("pic.bas", 3), "", true},
        {ofGone("pic.bas", 4), "SCREEN ", false},
        {ofGone("notes.txt", 0), "SCREEN 13 'PARTIAL", false},
        {".pic.bas.sprite-1-0.tmp", "SCREEN 13 'PARTIAL", false}, // process 1 always runs
        {".pic.bas.tmp", "SCREEN 13 'PARTIAL", false},
    };
    std::set<std::string> kept{"pic.bas", "sub", "sub/" + ofGone("pic.bas", 0), ofGone("pic.bas", 5)};
    for (const auto& file : files) {
        test::writeBytes(dir / file.name, file.bytes);
        if (!file.removed)
            kept.insert(file.name);
    }
    fs::create_directory(dir / "sub");
    test::writeBytes(dir / "sub" / ofGone("pic.bas", 0), "SCREEN 13 'PARTIAL"); // not this save's directory
    fs::create_symlink("sub/" + ofGone("pic.bas", 0), dir / ofGone("pic.bas", 5));

    EXPECT_EQ(errorOf([](Console& c) {
                  c.openOutputFile("pic.bas", 1);
                  c.writeText(1, "SCREEN 13 'NEW", true);
                  c.closeFile(1);
              }),
              "");
    EXPECT_EQ(entries(), kept);
    EXPECT_EQ(test::fileBytes(dir / "sub" / ofGone("pic.bas", 0)), "SCREEN 13 'PARTIAL");
}

// A link that another user planted in a shared sticky folder is not followed: the save
// would otherwise land on a file of the user's own. A link of the user's or of the
// folder's owner still is.
TEST_F(OutputFilesTest, POSIX_ONLY_LinksOfOtherUsersInASharedFolderAreRefused)
{
    // Handing files to other users needs root; an ordinary user's make test skips this.
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users can be made only as root";
    constexpr uid_t kOtherUser = 4242;
    fs::create_directory(dir / "shared");
    fs::permissions(dir / "shared", fs::perms(01777));
    for (const char* victim : {"victim.bas", "allowed.bas"}) {
        test::writeBytes(dir / victim, "VICTIM");
        ASSERT_EQ(chown((dir / victim).c_str(), 65534, 65534), 0);
    }
    fs::create_symlink("../victim.bas", dir / "shared" / "planted.bas");
    ASSERT_EQ(lchown((dir / "shared" / "planted.bas").c_str(), kOtherUser, kOtherUser), 0);
    fs::create_symlink("../allowed.bas", dir / "shared" / "owners.bas"); // the folder's owner's link
    EXPECT_TRUE(test::asOrdinaryUser(dir, [&] {
        EXPECT_EQ(errorOf([](Console& c) { c.openOutputFile("shared/planted.bas", 1); }), "Path/File access error");
        EXPECT_EQ(errorOf([](Console& c) {
                      c.openOutputFile("shared/owners.bas", 1);
                      c.writeText(1, "NEW", true);
                      c.closeFile(1);
                  }),
                  "");
    }));
    EXPECT_EQ(test::fileBytes(dir / "victim.bas"), "VICTIM");
    EXPECT_EQ(test::fileBytes(dir / "allowed.bas"), "NEW\r\n");
    EXPECT_EQ(fs::read_symlink(dir / "shared" / "planted.bas"), "../victim.bas");
}

// The raw form of an access list that gives the user 4243 read and write access.
std::string accessListForUser4243()
{
    std::string bytes;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        bytes.push_back(static_cast<char>(tag & 0xFF));
        bytes.push_back(static_cast<char>(tag >> 8));
        bytes.push_back(static_cast<char>(perm & 0xFF));
        bytes.push_back(static_cast<char>(perm >> 8));
        put32(id);
    };
    put32(2);                   // the version
    entry(0x01, 6, 0xFFFFFFFF); // the owner
    entry(0x02, 6, 4243);       // the named user
    entry(0x04, 4, 0xFFFFFFFF); // the owning group
    entry(0x10, 6, 0xFFFFFFFF); // the mask
    entry(0x20, 4, 0xFFFFFFFF); // everyone else
    return bytes;
}

std::string attribute(const fs::path& path, const char* name)
{
    std::string value(256, '\0');
    const ssize_t got = getxattr(path.c_str(), name, value.data(), value.size());
    return got < 0 ? "(none)" : value.substr(0, static_cast<std::size_t>(got));
}

// A replacement keeps what a careful editor keeps: other names of the file, a
// colleague's ownership, the access list and the user's attributes.
TEST_F(OutputFilesTest, POSIX_ONLY_AReplacementKeepsLinksOwnerAccessListAndAttributes)
{
    // Handing files to other users needs root; an ordinary user's make test skips this.
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users can be made only as root";
    constexpr uid_t kColleague = 4242;
    const auto save = [&](const std::string& name) {
        return errorOf([&](Console& c) {
            c.openOutputFile(name, 1);
            c.writeText(1, "NEW", true);
            c.closeFile(1);
        });
    };
    for (const char* name : {"linked.bas", "listed.bas"}) {
        test::writeBytes(dir / name, "OLD");
        ASSERT_EQ(chown((dir / name).c_str(), 65534, 65534), 0);
    }
    fs::create_hard_link(dir / "linked.bas", dir / "other-name.bas");
    const std::string accessList = accessListForUser4243();
    if (setxattr((dir / "listed.bas").c_str(), "system.posix_acl_access", accessList.data(), accessList.size(), 0) !=
            0 ||
        setxattr((dir / "listed.bas").c_str(), "user.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "this file system keeps no access lists or attributes";
    const auto listedMode = fs::status(dir / "listed.bas").permissions();
    fs::create_directory(dir / "team");
    ASSERT_EQ(chown((dir / "team").c_str(), 0, 65534), 0);
    fs::permissions(dir / "team", fs::perms(0775));
    test::writeBytes(dir / "team" / "colleague.bas", "OLD");
    ASSERT_EQ(chown((dir / "team" / "colleague.bas").c_str(), kColleague, 65534), 0);
    fs::permissions(dir / "team" / "colleague.bas", fs::perms(0664));

    EXPECT_TRUE(test::asOrdinaryUser(dir, [&] {
        EXPECT_EQ(save("linked.bas"), "");
        EXPECT_EQ(save("listed.bas"), "");
        EXPECT_EQ(save("team/colleague.bas"), "");
    }));
    EXPECT_EQ(test::fileBytes(dir / "linked.bas"), "NEW\r\n");
    EXPECT_EQ(test::fileBytes(dir / "other-name.bas"), "NEW\r\n");
    EXPECT_EQ(test::fileBytes(dir / "listed.bas"), "NEW\r\n");
    EXPECT_EQ(attribute(dir / "listed.bas", "system.posix_acl_access"), accessList);
    EXPECT_EQ(attribute(dir / "listed.bas", "user.note"), "kept");
    EXPECT_EQ(fs::status(dir / "listed.bas").permissions(), listedMode);
    struct stat colleague {};
    ASSERT_EQ(stat((dir / "team" / "colleague.bas").c_str(), &colleague), 0);
    EXPECT_EQ(test::fileBytes(dir / "team" / "colleague.bas"), "NEW\r\n");
    EXPECT_EQ(colleague.st_uid, kColleague);
    EXPECT_EQ(colleague.st_mode & 07777, 0664u);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".sprite-"), std::string::npos) << entry.path();
}

TEST_F(OutputFilesTest, POSIX_ONLY_RunningProgram)
{
    fs::copy_file("/bin/sleep", dir / "busy");
    fs::permissions(dir / "busy", fs::perms(0755));
    const std::string path = (dir / "busy").string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ), 0);
    // Wait until the child runs the copy, which is when writing to it becomes refused.
    int probe = -1;
    for (int i = 0; i < 200; ++i) {
        probe = open(path.c_str(), O_WRONLY);
        if (probe < 0)
            break;
        close(probe);
        usleep(10000);
    }
    const std::string before = test::fileBytes(dir / "busy");
    std::string message;
    if (probe < 0 && errno == ETXTBSY)
        message = errorOf([](Console& c) { c.openOutputFile("busy", 1); });
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (probe >= 0)
        GTEST_SKIP() << "this kernel lets a running program be written";
    EXPECT_EQ(message, "Permission denied");
    EXPECT_EQ(test::fileBytes(dir / "busy"), before);
}

// The superuser may write to a read-only file: as root the test runs as "nobody".
TEST_F(OutputFilesTest, POSIX_ONLY_ReadOnlyFile)
{
    const auto attempts = [&] {
        test::writeBytes(dir / "old.bas", "OLD");
        chmod((dir / "old.bas").c_str(), 0444);
        EXPECT_EQ(errorOf([](Console& c) { c.openOutputFile("old.bas", 1); }), "Path/File access error");
        EXPECT_EQ(test::fileBytes(dir / "old.bas"), "OLD");
        chmod(dir.c_str(), 0555);
        EXPECT_EQ(errorOf([](Console& c) { c.openOutputFile("new.bas", 1); }), "Path/File access error");
        chmod(dir.c_str(), 0755);
    };
    EXPECT_TRUE(test::asOrdinaryUser(dir, attempts));
}

// The new content is only written out at the close, so a directory that takes no new
// file must refuse the save at the open already, also for a file that may be written.
// Permissions stop only an ordinary user: the attempts run in a child as "nobody".
TEST_F(OutputFilesTest, POSIX_ONLY_DirectoryThatTakesNoNewFileRefusesAtTheOpen)
{
    constexpr uid_t kNobody = 65534;
    fs::permissions(dir, fs::perms(0755));
    fs::create_directory(dir / "shut");
    test::writeBytes(dir / "shut" / "open.bas", "OLD");
    fs::permissions(dir / "shut" / "open.bas", fs::perms(0666));
    fs::permissions(dir / "shut", fs::perms(0555));
    const auto before = entries();
    for (const char* name : {"shut/open.bas", "shut/new.bas"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int number = 0;
            if (geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0)) {
                try {
                    OutputFiles files;
                    files.open(name, 1);
                } catch (const RunTimeError& error) {
                    number = error.number();
                }
            }
            _exit(number);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(errors::PathFileAccessError)) << name;
    }
    EXPECT_EQ(test::fileBytes(dir / "shut" / "open.bas"), "OLD");
    EXPECT_EQ(entries(), before);
    fs::permissions(dir / "shut", fs::perms(0755));
}

TEST_F(OutputFilesTest, POSIX_ONLY_NoFreeHandle)
{
    test::writeBytes(dir / "old.bas", "OLD");
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    // With the limit at the lowest free descriptor, no new one can be had.
    const int lowestFree = dup(0);
    close(lowestFree);
    ScriptedDevice device;
    Console console(device);
    device.type(keys::character('k'));
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &tight);
    runProgram(console, [&] {
        console.setMode(ScreenMode::Screen13);
        console.openOutputFile("old.bas", 1);
    });
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(test::rowText(console, 1).substr(0, 14), "Too many files");
    EXPECT_EQ(test::fileBytes(dir / "old.bas"), "OLD");
}

// ---------------------------------------------------------------------------------------
// Failures while writing and closing

TEST_F(OutputFilesTest, POSIX_ONLY_DiskFullDevice)
{
    EXPECT_EQ(errorOf([](Console& c) {
                  c.openOutputFile("/dev/full", 1);
                  c.writeText(1, "DATA 1", true);
                  c.closeFile(1);
              }),
              "Disk full");
    // A full buffer reaches the device before the close.
    EXPECT_EQ(errorOf([](Console& c) {
                  c.openOutputFile("/dev/full", 1);
                  c.writeText(1, std::string(600, 'x'), true);
                  ADD_FAILURE() << "the write returned";
              }),
              "Disk full");

    // The failed channel is closed at once and free again.
    OutputFiles files;
    files.open("/dev/full", 1);
    files.write(1, "x");
    EXPECT_THROW(files.close(1), RunTimeError);
    EXPECT_FALSE(files.isOpen(1));
    files.open("/dev/null", 1);
    files.write(1, std::string(1000, 'y'));
    files.close(1);
}

TEST_F(OutputFilesTest, POSIX_ONLY_FileLimitReachedWhileWriting)
{
    test::writeBytes(dir / "old.bas", "OLD");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 700;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string message = errorOf([](Console& c) {
        c.openOutputFile("old.bas", 1);
        for (int i = 0; i < 20; ++i)
            c.writeText(1, std::string(100, 'z'), true);
        c.closeFile(1);
    });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(message, "Disk full");
    EXPECT_EQ(test::fileBytes(dir / "old.bas"), "OLD");
    EXPECT_EQ(entries(), std::set<std::string>{"old.bas"});
}

TEST_F(OutputFilesTest, POSIX_ONLY_PipeWithoutReader)
{
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    EXPECT_EQ(errorOf([](Console& c) { c.openOutputFile("pipe", 1); }), "Device unavailable");

    // A reader that goes away while the program writes: an error, not a SIGPIPE.
    const int reader = open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(errorOf([reader](Console& c) {
                  c.openOutputFile("pipe", 1);
                  close(reader);
                  c.writeText(1, std::string(600, 'x'), true);
              }),
              "Device I/O error");
}

// A reader that keeps the pipe open but stops reading: once the pipe is full the write
// gives up with an error instead of freezing the program.
TEST_F(OutputFilesTest, POSIX_ONLY_PipeWhoseReaderStopsReading)
{
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    const int reader = open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int filler = open((dir / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(errorOf([](Console& c) {
                  c.openOutputFile("pipe", 1);
                  c.writeText(1, std::string(600, 'x'), true);
                  c.closeFile(1);
              }),
              "Device I/O error");
    close(filler);
    close(reader);
}

#endif

} // namespace
} // namespace sprite
