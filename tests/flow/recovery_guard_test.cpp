// The main thread can be stuck where no signal reaches it (inside a call to a display
// that stopped answering). A hang-up or a request to terminate must still keep the
// unsaved sprite and end the process with the signal's status.

#include "flow/recovery_guard.h"

#include "console/host/end_signals.h"
#include "support/file_bytes.h"
#include "support/recovery_name.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace sprite {
namespace {

#ifndef _WIN32
TEST(RecoveryGuardTest, POSIX_ONLY_AStuckMainThreadStillKeepsTheSpriteAndEnds)
{
    using namespace std::chrono_literals;
    const struct {
        const char* what;
        int signal;
        int status;
        bool kept;
    } cases[] = {
        {"terminate", SIGTERM, 128 + SIGTERM, true},
        {"hang-up", SIGHUP, 128 + SIGHUP, true},
        // Ctrl+C may only ask the save question: the main thread decides, here by
        // ending in its own time.
        {"interrupt", SIGINT, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TemporaryDirectory directory;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SpriteSnapshot snapshot;
            SpriteSet set{{"pic", Sprite::create(2, 2)}};
            snapshot.start(ScreenMode::Screen13, set, set);
            set[0].sprite.setCell(1, 1, 1);
            snapshot.edited(set);
            host::catchEndSignals();
            const RecoveryGuard guard(snapshot);
            ::raise(c.signal);
            // Stuck: the marks are never read, as by a thread held inside a call.
            std::this_thread::sleep_for(2500ms);
            _exit(7);
        }
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() - start < 5s)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        int recovered = 0;
        for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
            ASSERT_TRUE(test::isRecoveryFileName(entry.path().filename().string())) << entry.path();
            const std::string start = "SCREEN 13 '320/200/256 graphics mode.\r\nDATA 1 , 0 \r\nDATA 0 , 0 \r\n";
            EXPECT_EQ(test::fileBytes(entry.path()).substr(0, start.size()), start);
            ++recovered;
        }
        EXPECT_EQ(recovered, c.kept ? 1 : 0);
    }
}
#endif

} // namespace
} // namespace sprite
