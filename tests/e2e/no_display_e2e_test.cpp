#include "e2e/x_session.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace sprite::test {
namespace {

struct Ended {
    std::optional<int> status; // nullopt: still running after the wait, then killed
    std::string output;
};

// Starts the real program with the environment changed as given (NAME=value sets, a
// bare NAME removes) and waits at most waitMs for it to end.
Ended runProgram(const std::vector<std::string>& environment, int waitMs)
{
    const TemporaryDirectory directory;
    const std::string outputPath = (directory.path() / "output").string();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& variable : environment) {
            if (variable.find('=') == std::string::npos)
                unsetenv(variable.c_str());
            else
                putenv(const_cast<char*>(variable.c_str()));
        }
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execl(SPRITE_EDITOR_BINARY, "sprite-editor", static_cast<char*>(nullptr));
        _exit(127);
    }
    Ended ended;
    int status = 0;
    const bool exited = pollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, milliseconds(waitMs));
    if (exited) {
        ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ended.output = fileBytes(outputPath);
    return ended;
}

constexpr std::string_view kNoWindow = "sprite-editor: cannot open a window: ";

// SDL falls back to drivers that show nothing when no display answers; the program must
// say so and end instead of running invisibly.
TEST(NoDisplayE2e, WithoutADisplayTheProgramSaysSoAndEnds)
{
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        const char* reason;
    };
    const Case cases[] = {
        // Without XDG_RUNTIME_DIR, a driver that went looking for a default display would
        // complain about it before the program's own message.
        {"no DISPLAY",
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
         "no display is set (DISPLAY is empty)"},
        // A display number that no server has: nobody answers.
        {"a display nobody answers",
         {"DISPLAY=:4711", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"},
         "the display :4711 does not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ended ended = runProgram(c.environment, 8000);
        ASSERT_TRUE(ended.status.has_value()) << "still running after 8 s; its output:\n" << ended.output;
        EXPECT_EQ(*ended.status, 1);
        // The program's message is the first and only line.
        EXPECT_EQ(ended.output.rfind(std::string(kNoWindow) + c.reason, 0), 0u) << ended.output;
        EXPECT_EQ(ended.output.find('\n'), ended.output.size() - 1) << ended.output;
    }
}

TEST(NoDisplayE2e, AnInvisibleDriverRunsWhenAskedFor)
{
    const Ended ended = runProgram({"DISPLAY", "SDL_VIDEODRIVER=dummy"}, 1500);
    EXPECT_FALSE(ended.status.has_value()) << "ended with " << *ended.status << ": " << ended.output;
    EXPECT_EQ(ended.output.find(kNoWindow), std::string::npos) << ended.output;
}

} // namespace
} // namespace sprite::test
