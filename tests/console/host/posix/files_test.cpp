/*
 * Checks file replacement and command running on POSIX with real descriptors, links, permissions
 * and child processes. The descriptor test follows one raw number through several moves until its
 * last owner closes it. The replacement tests use bare file names, so they rely on the temporary
 * directory being the current one, and they compare its entries with an expected set to show
 * whether a temporary file stayed behind. The command tests run /bin/sh and judge it by the text
 * it gave back.
 */
#include "console/host/command_runner.h"
#include "console/host/files.h"
#include "console/host/posix/file_descriptor.h"
#include "console/host/process.h"
#include "console/host/replace_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sprite::host {
namespace {

// EBADF is the answer for a number that names no open descriptor, so any other failure still
// counts as open. Ask before anything else opens a file, since the system hands out freed numbers
// again.
bool isOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(FileDescriptorTest, MovingHandsOnAndTheLastOwnerCloses)
{
    const int raw = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        posix::FileDescriptor first(raw);
        posix::FileDescriptor second(std::move(first));
        EXPECT_FALSE(first.valid());
        posix::FileDescriptor third;
        third = std::move(second);
        EXPECT_FALSE(second.valid());
        EXPECT_EQ(third.get(), raw);
        EXPECT_TRUE(isOpenDescriptor(raw));
    }
    // The moves emptied first and second, so only third still owned the number when the block
    // ended.
    EXPECT_FALSE(isOpenDescriptor(raw));
}

class ReplacementFileTest : public ::testing::Test {
protected:
    test::TemporaryDirectory m_directory;

    ReplacementFile replacementOf(const std::string& target)
    {
        auto directory = Directory::open(".");
        EXPECT_TRUE(directory);
        auto replacement = ReplacementFile::create(std::move(*directory), target, "new content");
        EXPECT_TRUE(replacement);
        return std::move(*replacement);
    }
    // The one entry beside the target while a replacement is under way.
    std::string temporaryEntry(const std::string& target) const
    {
        std::set<std::string> names = m_directory.entries();
        names.erase(target);
        // No other entry and several other entries both give "", so a caller's comparison with a
        // prefix fails in either case.
        return names.size() == 1 ? *names.begin() : "";
    }
};

TEST_F(ReplacementFileTest, NamedAfterItsTargetAndGoneWithoutACommit)
{
    test::writeBytes("pic.bas", "old");
    {
        ReplacementFile replacement = replacementOf("pic.bas");
        EXPECT_FALSE(replacement.write("new"));
        // The prefix stops before the serial number, which this test does not fix.
        const std::string prefix = ".pic.bas.sprite-" + std::to_string(processId()) + "-";
        EXPECT_EQ(temporaryEntry("pic.bas").substr(0, prefix.size()), prefix);
        // The duty to remove the temporary file must move along with the object. Nothing was
        // committed, so after the block the entry is gone and the target still has its old bytes.
        ReplacementFile moved = std::move(replacement);
    }
    EXPECT_EQ(m_directory.entries(), std::set<std::string>{"pic.bas"});
    EXPECT_EQ(test::fileBytes("pic.bas"), "old");
}

TEST_F(ReplacementFileTest, CommitPutsTheNewContentInPlaceWithTheOldPermissions)
{
    test::writeBytes("pic.bas", "old");
    ::chmod("pic.bas", 0604);
    auto directory = Directory::open(".");
    ASSERT_TRUE(directory);
    auto opened = directory->openForWriting("pic.bas");
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->kind, OpenedName::Kind::RegularFile);
    {
        ReplacementFile replacement = replacementOf("pic.bas");
        EXPECT_FALSE(replacement.write("new content"));
        EXPECT_FALSE(replacement.keepAttributesOf(*opened->file));
        EXPECT_FALSE(replacement.commit());
    }
    EXPECT_EQ(m_directory.entries(), std::set<std::string>{"pic.bas"});
    EXPECT_EQ(test::fileBytes("pic.bas"), "new content");
    struct stat status {};
    ASSERT_EQ(::stat("pic.bas", &status), 0);
    // The mask 07777 drops the file type bits. No usual umask gives a new file the mode 0604, so
    // it must have come from the old file through keepAttributesOf.
    EXPECT_EQ(status.st_mode & 07777, 0604u);
}

// A file that must replace nothing is not made through a link at its name either, even
// one that leads nowhere yet: a link planted there must not turn the file elsewhere.
TEST_F(ReplacementFileTest, ANewFileIsNeverMadeThroughALink)
{
    // The link leads to a file that does not exist, so a check that follows links would take the
    // name for free.
    ASSERT_EQ(::symlink("elsewhere.bas", "rescue.bas"), 0);
    const auto refused = replaceFile("rescue.bas", "sprite", IfExists::Refuse);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error, HostError::AlreadyExists);
    EXPECT_EQ(m_directory.entries(), std::set<std::string>{"rescue.bas"});
    // Replacing follows the link and writes where it leads.
    EXPECT_FALSE(replaceFile("rescue.bas", "sprite"));
    EXPECT_EQ(test::fileBytes("elsewhere.bas"), "sprite");
}

TEST(CommandRunnerTest, CapturesOutputAndErrorAndReportsAProgramThatCannotStart)
{
    // Both streams arrive in one string in the order they were written. The read finds no input
    // and fails, which makes the shell run the echo after it.
    auto output = runCaptured({"/bin/sh", "-c", "echo out; echo err >&2; read line || echo no input"});
    ASSERT_TRUE(output);
    EXPECT_EQ(*output, "out\nerr\nno input\n");
    auto missing = runCaptured({"/nonexistent/interpreter"});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error(), HostError::OutOfMemory);
}

// The program ignores the two signals of a failed write; a pipeline that the command
// interpreter runs still needs them to end its writers.
TEST(CommandRunnerTest, TheInterpreterGetsTheSignalsThatTheProgramIgnores)
{
    keepRunningOnWriteFaults();
    // yes writes without end and stops only when SIGPIPE ends it after head has taken its line.
    // grep inherits the ignored signals from the shell, so its own status shows what the shell was
    // given.
    auto output = runCaptured({"/bin/sh", "-c", "yes | head -n 1; grep SigIgn /proc/self/status"});
    ASSERT_TRUE(output);
    const std::size_t mask = output->find("SigIgn:");
    ASSERT_NE(mask, std::string::npos) << *output;
    // The mask is hexadecimal and signal n is bit n - 1: SIGPIPE, number 13, is bit 12 or 0x1000.
    // The 7 skips "SigIgn:", and stoull skips the white space after it.
    const unsigned long long ignored = std::stoull(output->substr(mask + 7), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << *output;
    EXPECT_EQ(ignored & (1ull << (SIGXFSZ - 1)), 0u) << *output;
    EXPECT_EQ(output->substr(0, 2), "y\n");
}

} // namespace
} // namespace sprite::host
