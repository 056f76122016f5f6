// What the host can do to the real program besides a signal or a lost display: limits,
// a terminal that is gone, names and files built to drive a terminal. Each must leave
// the sprite kept and the documented status and words. All of it is POSIX's: resource
// limits, signals, a stopped X server, and names with control characters, which Windows
// does not take.

#include "e2e/screen_check.h"
#include "e2e/unsaved_sprite.h"
#include "e2e/x_session.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sprite::test {
namespace {

namespace fs = std::filesystem;

// Fewer bytes than the file of the sprite that paintOneCell leaves.
constexpr unsigned long long kSmallFileLimit = 100;

constexpr std::string_view kSmallSprite = "SCREEN 13\r\nDIM pic( 2 , 2 )\r\nDATA 1 , 0 \r\nDATA 0 , 0 \r\n";

// A file-size limit below the sprite's size: the write fails, told in the system's words
// as every refusal of a conversion is, and neither the conversion's target nor a
// temporary file is left.
TEST(HostFaultsE2e, POSIX_ONLY_AFileSizeLimitFailsAConversionAndLeavesNothing)
{
    const WindowlessRun run = runWithoutWindow(
        {"--convert", "in.bas", "out.bas"}, {{"in.bas", std::string(kSmallSprite)}}, {{RLIMIT_FSIZE, kSmallFileLimit}});
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(run.errors, "sprite-editor: out.bas: cannot be written: File too large\n");
    EXPECT_EQ(run.filesLeft, std::vector<std::string>{"in.bas"});
}

TEST(HostFaultsE2e, POSIX_ONLY_AFileSizeLimitIsADiskFullForAQuickSaveAndTheEditorGoesOn)
{
    SessionOptions options;
    options.limits = {{RLIMIT_FSIZE, kSmallFileLimit}};
    XSession session(options);
    ASSERT_TRUE(paintOneCell(session, "hf"));
    session.type("s");
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(18, 1, "Filename: ", 15), "hf_quick_name"));
    session.type("big.bas");
    session.key({"Return"});
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(19, 1, "Disk full", 15), "hf_disk_full"));
    EXPECT_TRUE(session.running());
    EXPECT_TRUE(fs::is_empty(session.workDir())) << *TemporaryDirectory::entriesOf(session.workDir()).begin();
    // The sprite is still there to be painted on.
    session.type(" ");
    EXPECT_TRUE(session.waitForFrame(320, 200, textAt(1, 1, "Color: 1 - Pos: 2 , 1 ", 15), "hf_after_full"));
}

// A file-size limit below the sprite's size stops every place from taking a recovery
// file. Under none of their names may an empty or partial file stay, nor a temporary
// file anywhere: the sprite's text goes to standard error instead.
TEST(HostFaultsE2e, POSIX_ONLY_WhereNoFileCanBeWrittenTheSpriteGoesToStandardErrorAndNothingPartialStays)
{
    const TemporaryDirectory places;
    fs::create_directory(places.path() / "state");
    fs::create_directory(places.path() / "tmp");
    SessionOptions options;
    options.limits = {{RLIMIT_FSIZE, kSmallFileLimit}};
    options.outputThroughPipe = true;
    options.environment = {"XDG_STATE_HOME=" + (places.path() / "state").string(),
                           "TMPDIR=" + (places.path() / "tmp").string()};
    XSession session(options);
    ASSERT_TRUE(paintOneCell(session, "hf"));
    kill(session.pid(), SIGTERM);
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_EQ(*status, 128 + SIGTERM);
    for (const auto& entry : fs::recursive_directory_iterator(places.path()))
        EXPECT_TRUE(entry.is_directory()) << entry.path();
    EXPECT_TRUE(fs::is_empty(session.workDir())) << *TemporaryDirectory::entriesOf(session.workDir()).begin();
    // What the program said passes through a copier, which may finish a moment later.
    pollUntil([&] { return session.output().find("-----END ") != std::string::npos; }, milliseconds(2000));
    const std::string said = session.output();
    const std::size_t begin = said.find("-----BEGIN sprite-recovered-");
    ASSERT_NE(begin, std::string::npos) << said;
    EXPECT_EQ(said.substr(said.find('\n', begin) + 1, kRecoveredStart.size()), kRecoveredStart) << said;
    EXPECT_NE(said.find("-----END sprite-recovered-"), std::string::npos) << said;
}

// Standard error a pipe without a reader: the message about the recovery file cannot be
// read by anyone, but the status stays the signal's.
TEST(HostFaultsE2e, POSIX_ONLY_AClosedStandardErrorLeavesTheSignalsStatus)
{
    SessionOptions options;
    options.outputToClosedPipe = true;
    XSession session(options);
    ASSERT_TRUE(paintOneCell(session, "hf"));
    kill(session.pid(), SIGTERM);
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_EQ(*status, 128 + SIGTERM);
    EXPECT_EQ(recoveredBytes(session.workDir()).substr(0, kRecoveredStart.size()), kRecoveredStart);
}

// The address space the process has mapped, in bytes.
unsigned long long addressSpaceOf(pid_t pid)
{
    const std::string status = fileBytes("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("VmSize:");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + 7)) * 1024;
}

// The window grows while memory is tight: its new surface cannot be had. The program
// must not go on taking keys for a window that shows nothing new: it says why it ends,
// keeps the sprite and ends with 1.
TEST(HostFaultsE2e, POSIX_ONLY_AWindowSurfaceThatCannotBeAllocatedEndsTheRunAndKeepsTheSprite)
{
    XSession session;
    ASSERT_TRUE(paintOneCell(session, "hf"));
    const unsigned long long mapped = addressSpaceOf(session.pid());
    ASSERT_GT(mapped, 0u);
    // Room for the recovery file's few kilobytes, none for a 1280 x 1024 surface of 5 MB.
    const rlimit limit{static_cast<rlim_t>(mapped + (1u << 20)), static_cast<rlim_t>(mapped + (1u << 20))};
    ASSERT_EQ(prlimit(session.pid(), RLIMIT_AS, &limit, nullptr), 0);
    session.resizeWindow(1280, 1024);
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running with a window it cannot draw";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(recoveredBytes(session.workDir()).substr(0, kRecoveredStart.size()), kRecoveredStart);
    EXPECT_NE(session.output().find("sprite-editor: cannot show the picture"), std::string::npos) << session.output();
}

// A display that stops answering holds the program inside its calls to it. A request
// to terminate must still keep the sprite within two seconds and end the process
// within three: a shutdown sends SIGKILL soon after. Frozen while keys stream in (the
// program is inside a frame's round trip) or frozen while idle (the signal is taken at
// once, and the end must not wait on the window's taking down).
TEST(HostFaultsE2e, POSIX_ONLY_AFrozenDisplayCannotHoldASignalOrTheSprite)
{
    for (const bool keysStreaming : {true, false}) {
        SCOPED_TRACE(keysStreaming ? "frozen while keys stream in" : "frozen while idle");
        PrivateXServer server;
        SessionOptions options;
        options.environment = {"DISPLAY=" + server.display()};
        XSession session(options);
        ASSERT_TRUE(paintOneCell(session, "hf"));
        if (keysStreaming)
            session.burst("bracketright", 400);
        server.freeze();
        kill(session.pid(), SIGTERM);
        const bool kept = pollUntil([&] { return !recoveredBytes(session.workDir()).empty(); }, milliseconds(2000));
        const auto status = session.waitForExit(milliseconds(1500));
        server.thaw();
        EXPECT_TRUE(kept) << "no recovery file 2 s after the signal";
        ASSERT_TRUE(status.has_value()) << "still running 3 s after the signal";
        EXPECT_EQ(*status, 128 + SIGTERM);
        EXPECT_EQ(recoveredBytes(session.workDir()).substr(0, kRecoveredStart.size()), kRecoveredStart);
        EXPECT_NE(session.output().find("they are in "), std::string::npos) << session.output();
    }
}

// Nothing from a name on the command line or from inside a file reaches the terminal as
// it is: escape sequences and line ends come out quoted.
TEST(HostFaultsE2e, POSIX_ONLY_NamesAndFileContentReachTheTerminalQuoted)
{
    const std::string hostile = "x\x1b[2J\x1b]0;owned\a.bas";
    const std::string quotedHostile = "'x'$'\\033''[2J'$'\\033'']0;owned'$'\\a''.bas'";
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        WorkFiles files;
        std::string expected;
    } cases[] = {
        {"a file that is not there", {hostile}, {}, "sprite-editor: " + quotedHostile + ": cannot be read: "},
        // In a folder that is not there: the name itself the system would take.
        {"a name that forges a line",
         {"--convert", "in.bas", "a\nsprite-editor: b/c.bas"},
         {{"in.bas", std::string(kSmallSprite)}},
         "'a'$'\\n''sprite-editor: b/c.bas': cannot be written: "},
        {"a C1 control inside a file",
         {"in.bas"},
         {{"in.bas", "SCREEN 13\r\nDIM pic( 2 , 2 )\r\nDATA 1 , \xc2\x9b"
                     "2J \r\nDATA 0 , 0 \r\n"}},
         "sprite-editor: in.bas:3: the value $'\\302\\233''2J' is not a whole number from 0 to 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowlessRun run = runWithoutWindow(c.arguments, c.files);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << run.errors;
        for (char byte : run.errors) {
            const auto value = static_cast<unsigned char>(byte);
            EXPECT_TRUE(value == '\n' || (value >= 0x20 && value < 0x7F)) << run.errors;
        }
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
}

} // namespace
} // namespace sprite::test
