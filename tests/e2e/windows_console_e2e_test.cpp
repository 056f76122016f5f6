// What a Windows user sees of the command line, under Wine: the texts with CR LF line ends,
// names with accents and in other scripts, the console companion
// that the command prompt starts, and the message box of a program without a console.
#include "e2e/x_session.h"
#include "flow/command_line.h"
#include "support/exported_text.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sprite::test {
namespace {

std::string withCrLf(std::string_view text)
{
    std::string lines;
    for (char c : text) {
        if (c == '\n')
            lines.push_back('\r');
        lines.push_back(c);
    }
    return lines;
}

class WindowsConsoleE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsWindowsProgram())
            GTEST_SKIP() << "the Windows program's own console and message boxes; make test-windows runs these";
    }
};

TEST_F(WindowsConsoleE2e, TheCommandLinesTextsEndInCrLfWithNamesInAnyScript)
{
    const WorkFiles files = {{"caf\xc3\xa9.bas", exportedThreeByTwo("DATA 255 , 40")}};
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string errors;
    } cases[] = {
        {{"--help"}, 0, withCrLf(usageText()), ""},
        {{"--version"}, 0, withCrLf(versionText()), ""},
        {{"--bogus"}, 2, "", withCrLf("sprite-editor: unknown option '--bogus'\nTry 'sprite-editor --help'.\n")},
        {{"caf\xc3\xa9.bas"},
         2,
         "",
         withCrLf("sprite-editor: caf\xc3\xa9.bas:3: the DATA hold 5 values; a 3 x 2 sprite needs 6\n")},
        {{"\xe6\x9d\xb1\xe4\xba\xac.png"},
         2,
         "",
         withCrLf("sprite-editor: \xe6\x9d\xb1\xe4\xba\xac.png: cannot be read: No such file or directory\n")},
        {{"Donn\xc3\xa9"
          "es\\s.bas"},
         2,
         "",
         withCrLf("sprite-editor: Donn\xc3\xa9"
                  "es\\s.bas: cannot be read: No such file or directory\n")},
        {{"--convert", "caf\xc3\xa9.bas", "out.png"},
         2,
         "",
         withCrLf("sprite-editor: caf\xc3\xa9.bas:3: the DATA hold 5 values; a 3 x 2 sprite needs 6\n")},
    };
    for (const auto& c : cases) {
        const WindowlessRun run = runWithoutWindow(c.arguments, files);
        EXPECT_EQ(run.status, c.status) << c.arguments.back();
        EXPECT_EQ(run.out, c.out) << c.arguments.back();
        EXPECT_EQ(run.errors, c.errors) << c.arguments.back();
    }
}

// cmd prefers sprite-editor.com to sprite-editor.exe when the extension is left out, and
// waits for it: the usage is in the file before "type" reads it, and ERRORLEVEL is the
// program's exit status.
TEST_F(WindowsConsoleE2e, TheCommandPromptWaitsForTheCompanionAndGetsItsStatus)
{
    const std::filesystem::path program = programUnderTest();
    const std::string name = windowsPathOf(program.parent_path() / program.stem());
    const std::filesystem::path workDir =
        std::filesystem::temp_directory_path() / ("sprite-cmd-" + std::to_string(getpid()));
    std::filesystem::remove_all(workDir);
    std::filesystem::create_directories(workDir);
    std::ofstream(workDir / "run.bat", std::ios::binary)
        << withCrLf("@echo off\n\"" + name + "\" --help > h.txt & type h.txt\necho help %ERRORLEVEL%\n\"" + name +
                    "\" --bogus 2> e.txt\necho bogus %ERRORLEVEL%\ntype e.txt\n\"" + name +
                    "\" missing.bas 2>&1\necho missing %ERRORLEVEL%\nexit /b 0\n");
    const int status =
        runTool({"sh", "-c", "cd '" + workDir.string() + "' && wine cmd /c run.bat </dev/null >out.txt 2>&1"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(
        fileBytes(workDir / "out.txt"),
        withCrLf(usageText() +
                 "help 0\nbogus 2\nsprite-editor: unknown option '--bogus'\n"
                 "Try 'sprite-editor --help'.\nsprite-editor: missing.bas: cannot be read: No such file or directory\n"
                 "missing 2\n"));
    std::filesystem::remove_all(workDir);
}

// The words of the message box with the given title that a program shows on Wine's
// desktop, read by the Windows tool that make test-windows builds for the purpose; empty
// when none is shown in time.
std::string messageBoxWords(const std::string& title)
{
    const char* tools = std::getenv("SPRITE_EDITOR_E2E_WINDOWS_TOOLS");
    if (tools == nullptr) {
        ADD_FAILURE() << "SPRITE_EDITOR_E2E_WINDOWS_TOOLS names no folder of Windows tools; make test-windows sets it";
        return "";
    }
    std::string words;
    if (runTool({"wine", (std::filesystem::path(tools) / "message_box_text.exe").string(), title}, &words) != 0)
        return "";
    return words;
}

// Started with nowhere to write (as from Explorer or a drop), a refused file is said in a
// message box, in the words a console would have shown, and the program waits there until
// the user has read it.
TEST_F(WindowsConsoleE2e, ARefusalWithoutAConsoleIsAMessageBoxThatWaitsForTheUser)
{
    const WorkFiles files = {{"caf\xc3\xa9.bas", "not a sprite\r\n"}};
    std::string said = runWithoutWindow({"caf\xc3\xa9.bas"}, files).errors;
    std::erase(said, '\r');
    ASSERT_TRUE(said.ends_with('\n')) << said;
    said.pop_back();

    const std::filesystem::path workDir =
        std::filesystem::temp_directory_path() / ("sprite-box-" + std::to_string(getpid()));
    std::filesystem::remove_all(workDir);
    std::filesystem::create_directories(workDir);
    std::ofstream(workDir / "caf\xc3\xa9.bas", std::ios::binary) << files.front().second;
    const std::string run = "cd '" + workDir.string() + "' && wine '" + programUnderTest().string() +
                            "' 'caf\xc3\xa9.bas' </dev/null >/dev/null 2>&1; echo $? >status.txt";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execlp("sh", "sh", "-c", run.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    EXPECT_EQ(messageBoxWords("sprite-editor"), said);
    std::string box;
    EXPECT_TRUE(pollUntil([&] {
        return runTool({"xdotool", "search", "--name", "^sprite-editor$"}, &box) == 0 && !box.empty();
    })) << "no message box";
    // The box holds the program: no status yet.
    EXPECT_FALSE(std::filesystem::exists(workDir / "status.txt"));
    if (!box.empty())
        runTool({"xdotool", "key", "--window", box.substr(0, box.find('\n')), "Return"});
    int waitStatus = 0;
    pollUntil([&] { return waitpid(pid, &waitStatus, WNOHANG) == pid; });
    EXPECT_EQ(fileBytes(workDir / "status.txt"), "2\n");
    std::filesystem::remove_all(workDir);
}

} // namespace
} // namespace sprite::test
