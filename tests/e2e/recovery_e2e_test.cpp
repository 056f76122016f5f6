// The real program keeps an unsaved sprite when it is ended from outside: by a signal,
// or by the loss of its display.

#include "e2e/screen_check.h"
#include "e2e/unsaved_sprite.h"
#include "e2e/x_session.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sprite::test {
namespace {

namespace fs = std::filesystem;

TEST(RecoveryE2e, POSIX_ONLY_SignalsEndTheProgramButKeepTheSprite)
{
    struct Case {
        const char* what;
        int signal;
        bool atTheQuestion;
    };
    const Case cases[] = {
        {"hang-up while editing", SIGHUP, false},
        {"terminate while editing", SIGTERM, false},
        {"terminate at the save question", SIGTERM, true},
        {"interrupt at the save question", SIGINT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XSession session;
        ASSERT_TRUE(paintOneCell(session, "rec"));
        if (c.atTheQuestion) {
            session.key({"Escape"});
            ASSERT_TRUE(session.waitForFrame(320, 200, textAt(18, 1, "Save file? (y/n/c) ", 15), "rec_question"));
        }
        kill(session.pid(), c.signal);
        const auto status = session.waitForExit();
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        EXPECT_EQ(*status, 128 + c.signal);
        EXPECT_EQ(recoveredBytes(session.workDir()).substr(0, kRecoveredStart.size()), kRecoveredStart);
        EXPECT_NE(session.output().find("they are in " + session.workDir().string() + "/sprite-recovered-"),
                  std::string::npos)
            << session.output();
    }
}

// A logoff or shutdown of a Windows session ends the program as SIGTERM does on Linux.
// Wine's own end of the session ends the process once its window has heard the news, and
// may end it with status 0 while the program is on its way out; the sprite is kept first.
TEST(RecoveryE2e, TheEndOfAWindowsSessionKeepsTheSprite)
{
    if (!testsWindowsProgram())
        GTEST_SKIP() << "a Windows session's end, under Wine; make test-windows runs it";
    for (const bool atTheQuestion : {false, true}) {
        SCOPED_TRACE(atTheQuestion ? "at the save question" : "while editing");
        XSession session;
        ASSERT_TRUE(paintOneCell(session, "rec"));
        if (atTheQuestion) {
            session.key({"Escape"});
            ASSERT_TRUE(session.waitForFrame(320, 200, textAt(18, 1, "Save file? (y/n/c) ", 15), "rec_question"));
        }
        EXPECT_EQ(runTool({"wineboot", "--end-session"}), 0);
        ASSERT_TRUE(session.waitForExit().has_value()) << "still running after the session's end";
        EXPECT_EQ(recoveredBytes(session.workDir()).substr(0, kRecoveredStart.size()), kRecoveredStart);
    }
}

// A tool's output without the line end that closes it.
std::string outputLine(const std::vector<std::string>& arguments)
{
    std::string line;
    runTool(arguments, &line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The Linux side of the folder that Wine's %LOCALAPPDATA% names.
fs::path localApplicationData()
{
    return outputLine({"winepath", "--unix", outputLine({"wine", "cmd", "/c", "echo", "%LOCALAPPDATA%"})});
}

// A folder that refuses every new file for as long as the object lives, root's too:
// root writes wherever Linux lets it, so for root the folder is made immutable as well.
class WriteRefusingFolder {
public:
    explicit WriteRefusingFolder(std::string path) : m_path(std::move(path))
    {
        fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_exec);
        m_immutable = geteuid() == 0 && runTool({"chattr", "+i", m_path}) == 0;
    }
    ~WriteRefusingFolder()
    {
        if (m_immutable)
            runTool({"chattr", "-i", m_path});
        fs::permissions(m_path, fs::perms::owner_all);
    }
    WriteRefusingFolder(const WriteRefusingFolder&) = delete;
    WriteRefusingFolder& operator=(const WriteRefusingFolder&) = delete;

    // Whether it refuses: for root, only once immutable.
    bool refuses() const { return m_immutable || geteuid() != 0; }

private:
    std::string m_path;
    bool m_immutable = false;
};

// When the start folder cannot take the recovery file, the sprite goes to the user's own
// %LOCALAPPDATA%\sprite-editor, whether the folder refuses writing or has gone (a
// stick pulled out).
TEST(RecoveryE2e, AStartFolderThatTakesNothingSendsTheSpriteToTheUsersOwnFolder)
{
    if (!testsWindowsProgram())
        GTEST_SKIP() << "a Windows user's own folders, under Wine; make test-windows runs it";
    const fs::path local = localApplicationData();
    ASSERT_TRUE(fs::is_directory(local)) << "no folder for %LOCALAPPDATA%: '" << local.string() << "'";
    const fs::path stateFolder = local / "sprite-editor";
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the start folder has gone" : "the start folder refuses writing");
        fs::remove_all(stateFolder);
        XSession session;
        ASSERT_TRUE(paintOneCell(session, "rec_local"));
        const std::string startFolder = session.workDir().string();
        std::optional<WriteRefusingFolder> refusing;
        if (gone) {
            fs::remove_all(startFolder);
        } else {
            refusing.emplace(startFolder);
            ASSERT_TRUE(refusing->refuses()) << "chattr cannot make the start folder immutable";
        }
        EXPECT_EQ(runTool({"wineboot", "--end-session"}), 0);
        const bool ended = session.waitForExit().has_value();
        refusing.reset();
        ASSERT_TRUE(ended) << "still running after the session's end";
        EXPECT_EQ(recoveredBytes(stateFolder).substr(0, kRecoveredStart.size()), kRecoveredStart);
        if (!gone) {
            EXPECT_TRUE(fs::is_empty(startFolder));
        }
        EXPECT_NE(session.output().find("no recovery file in "), std::string::npos) << session.output();
        EXPECT_NE(session.output().find("\\sprite-editor\\sprite-recovered-"), std::string::npos)
            << session.output();
    }
    fs::remove_all(stateFolder);
}

// Wine takes a lost X display as its own end; the program under it never hears of it.
TEST(RecoveryE2e, WINE_FAULT_ALostDisplayEndsTheProgramButKeepsTheSprite)
{
    PrivateXServer server;
    SessionOptions options;
    options.environment = {"DISPLAY=" + server.display()};
    XSession session(options);
    ASSERT_TRUE(paintOneCell(session, "rec"));
    server.end();
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running without its display";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(recoveredBytes(session.workDir()).substr(0, kRecoveredStart.size()), kRecoveredStart);
    EXPECT_EQ(session.output().find("X connection"), std::string::npos) << session.output();
}

// Another client destroys the window: the program can only end, but it keeps the sprite
// and ends in its own way rather than through Xlib's error handler. Wine takes that as its
// own end too.
TEST(RecoveryE2e, WINE_FAULT_AWindowDestroyedByAnotherClientEndsTheProgramButKeepsTheSprite)
{
    XSession session;
    ASSERT_TRUE(paintOneCell(session, "rec"));
    session.destroyWindow();
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << "still running without its window";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(recoveredBytes(session.workDir()).substr(0, kRecoveredStart.size()), kRecoveredStart);
    EXPECT_EQ(session.output().find("X Error"), std::string::npos) << session.output();
}

// The deliberate ends keep nothing.
TEST(RecoveryE2e, NoSaveWantedLeavesNoRecoveryFile)
{
    XSession session;
    ASSERT_TRUE(paintOneCell(session, "rec"));
    session.key({"Escape"});
    ASSERT_TRUE(session.waitForFrame(320, 200, textAt(18, 1, "Save file? (y/n/c) ", 15), "rec_question_n"));
    session.type("n");
    session.key({"Return"});
    const auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(fs::is_empty(session.workDir()));
}

} // namespace
} // namespace sprite::test
