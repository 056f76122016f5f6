// What a Windows user sees of the command line, under Wine: the texts with CR LF line ends,
// names with accents and in other scripts, the console companion that the command prompt
// starts, in a batch file and at an interactive prompt, and the message box of a program
// without a console.
#include "e2e/x_session.h"
#include "flow/command_line.h"
#include "support/exported_text.h"
#include "support/file_bytes.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// The lines of a terminal that bytes written to it show: printed characters overwrite the
// line from the cursor on, a carriage return goes back to the line's start and a line feed
// to the next line. Of the control sequences that Wine's console sends a terminal, the
// cursor forward (ESC [ n C) and the erasure to the line's end (ESC [ K) change the text;
// the rest (the cursor shown and hidden, the window title) are dropped.
class TerminalText {
public:
    void write(std::string_view bytes)
    {
        for (const char c : bytes)
            put(c);
    }

    // Every line so far, each ended by a line feed but the last, where the cursor is.
    std::string text() const
    {
        std::string all;
        for (const std::string& line : m_lines)
            all += line + "\n";
        return all + m_line;
    }

private:
    void put(char c)
    {
        if (!m_sequence.empty()) {
            m_sequence.push_back(c);
            endSequenceAt(c);
            return;
        }
        if (c == '\x1b') {
            m_sequence.push_back(c);
        } else if (c == '\r') {
            m_column = 0;
        } else if (c == '\n') {
            m_lines.push_back(m_line);
            m_line.clear();
            m_column = 0;
        } else if (c != '\a') {
            if (m_column >= m_line.size())
                m_line.resize(m_column, ' ');
            if (m_column == m_line.size())
                m_line.push_back(c);
            else
                m_line[m_column] = c;
            ++m_column;
        }
    }

    void endSequenceAt(char c)
    {
        const bool control = m_sequence.size() >= 2 && m_sequence[1] == '[';
        const bool title = m_sequence.size() >= 2 && m_sequence[1] == ']';
        if (control && m_sequence.size() > 2 && c >= '@' && c <= '~') {
            if (c == 'C') {
                const std::string count = m_sequence.substr(2, m_sequence.size() - 3);
                m_column += count.empty() ? 1 : std::stoul(count);
            } else if (c == 'K' && m_column < m_line.size()) {
                m_line.resize(m_column);
            }
            m_sequence.clear();
        } else if ((title && c == '\a') || (!control && !title && m_sequence.size() == 2)) {
            m_sequence.clear();
        }
    }

    std::vector<std::string> m_lines;
    std::string m_line;
    std::size_t m_column = 0;
    std::string m_sequence;
};

// An interactive command prompt: Wine's cmd on a pseudo-terminal, which Wine gives a
// console of its own that it shows on the terminal, as a user's cmd in a terminal window.
class CommandPrompt {
public:
    explicit CommandPrompt(const std::filesystem::path& workDir)
        : m_prompt(windowsPathOf(workDir) + ">")
    {
        m_terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_terminal < 0 || grantpt(m_terminal) != 0 || unlockpt(m_terminal) != 0)
            throw std::runtime_error("cannot make a pseudo-terminal");
        // Wide enough that no line of the program's wraps.
        const winsize size{50, 200, 0, 0};
        ioctl(m_terminal, TIOCSWINSZ, &size);
        // Raw from the start, as Wine's console sets the terminal once it reads: a line
        // typed before that would otherwise be echoed by the terminal and its Enter
        // turned into a line feed, which cmd does not take for Enter.
        termios raw{};
        if (tcgetattr(m_terminal, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(m_terminal, TCSANOW, &raw);
        }
        const std::string side = ptsname(m_terminal);
        m_pid = fork();
        if (m_pid < 0)
            throw std::runtime_error("cannot start wine cmd");
        if (m_pid == 0) {
            // A session of its own, whose controlling terminal is the one opened next.
            setsid();
            const int terminal = open(side.c_str(), O_RDWR);
            if (terminal < 0 || chdir(workDir.c_str()) != 0)
                _exit(126);
            dup2(terminal, STDIN_FILENO);
            dup2(terminal, STDOUT_FILENO);
            dup2(terminal, STDERR_FILENO);
            close(terminal);
            close(m_terminal);
            execlp("wine", "wine", "cmd", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    ~CommandPrompt()
    {
        type("exit");
        int status = 0;
        if (!pollUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; })) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        close(m_terminal);
    }

    CommandPrompt(const CommandPrompt&) = delete;
    CommandPrompt& operator=(const CommandPrompt&) = delete;

    // Waits for the first prompt.
    bool ready()
    {
        return pollUntil([&] { return readSoFar().ends_with("\n" + m_prompt); });
    }

    // Types the line and Enter, as the user does.
    void type(const std::string& line)
    {
        m_typedAt = readSoFar().size();
        const std::string keys = line + "\r";
        if (write(m_terminal, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            ADD_FAILURE() << "cannot type " << line;
    }

    // Types the line at the prompt and waits for the prompt to come back: what the
    // command showed, or nullopt if the prompt has not come back in time.
    std::optional<std::string> run(const std::string& line)
    {
        type(line);
        const std::string echoed = line + "\n";
        // cmd ends a command's lines with an empty one before the next prompt.
        const std::string next = "\n\n" + m_prompt;
        std::optional<std::string> shown;
        const bool back = pollUntil([&] {
            const std::string screen = readSoFar();
            const std::size_t from = m_typedAt + echoed.size();
            if (screen.size() < from + next.size() - 1 || screen.compare(m_typedAt, echoed.size(), echoed) != 0 ||
                !screen.ends_with(next))
                return false;
            shown = screen.substr(from, screen.size() - (m_prompt.size() + 1) - from);
            return true;
        });
        if (!back)
            ADD_FAILURE() << "the prompt has not come back after " << line << "; the terminal shows:\n" << readSoFar();
        return shown;
    }

    // Waits until the terminal shows the text somewhere after the line typed last.
    bool showsSinceTyped(const std::string& text)
    {
        return pollUntil([&] { return readSoFar().find(text, m_typedAt) != std::string::npos; });
    }

    std::string screen() { return readSoFar(); }

private:
    std::string readSoFar()
    {
        pollfd ready{m_terminal, POLLIN, 0};
        char buffer[4096];
        while (::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0) {
            const ssize_t got = read(m_terminal, buffer, sizeof buffer);
            if (got <= 0)
                break;
            m_text.write(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
        return m_text.text();
    }

    std::string m_prompt;
    int m_terminal = -1;
    pid_t m_pid = -1;
    TerminalText m_text;
    std::size_t m_typedAt = 0;
};

// Whether a window titled as the program's message boxes is on Wine's desktop.
bool messageBoxShown()
{
    std::string boxes;
    return runTool({"xdotool", "search", "--name", "^sprite-editor$"}, &boxes) == 0 && !boxes.empty();
}

// At an interactive prompt, the console companion gives the program the prompt's console:
// a refusal is said there once, the prompt comes back at once and ERRORLEVEL holds the
// status. The window program started by its own name writes a redirected usage with
// CR LF and shows its version on the console, after the prompt, which does not wait for a
// window program.
TEST_F(WindowsConsoleE2e, AtAnInteractivePromptARefusalIsSaidOnceAndThePromptComesBack)
{
    using namespace std::string_literals;
    const TemporaryDirectory workDir;
    CommandPrompt prompt(workDir.path());
    ASSERT_TRUE(prompt.ready()) << prompt.screen();
    ASSERT_TRUE(prompt.run("set PATH=" + windowsPathOf(programUnderTest().parent_path()) + ";%PATH%"));

    ASSERT_EQ(prompt.run("sprite-editor --bogus"),
              "sprite-editor: unknown option '--bogus'\nTry 'sprite-editor --help'.\n"s);
    EXPECT_FALSE(messageBoxShown());
    EXPECT_EQ(prompt.run("echo %ERRORLEVEL%"), "2\n"s);
    EXPECT_EQ(prompt.run("sprite-editor --version"), versionText());
    EXPECT_EQ(prompt.run("echo %ERRORLEVEL%"), "0\n"s);
    EXPECT_EQ(prompt.run("sprite-editor --help > h.txt & type h.txt"), usageText());

    EXPECT_EQ(prompt.run("sprite-editor.exe --help > h2.txt"), ""s);
    EXPECT_TRUE(pollUntil([&] { return fileBytes(workDir.path() / "h2.txt") == withCrLf(usageText()); }))
        << fileBytes(workDir.path() / "h2.txt");
    prompt.type("sprite-editor.exe --version");
    EXPECT_TRUE(prompt.showsSinceTyped(versionText())) << prompt.screen();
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
