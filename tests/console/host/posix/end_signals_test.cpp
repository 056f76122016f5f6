#include "console/host/end_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace sprite::host {
namespace {

using Woken = EndSignalWake::Woken;

class EndSignalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catchEndSignals();
        (void)takeEndSignal();
    }
    void TearDown() override { (void)takeEndSignal(); }
};

// A signal wakes every waiter, whichever thread it is delivered to, even one that went
// to sleep after the signal came; the mark stays for takeEndSignal.
TEST_F(EndSignalsTest, ASignalWakesEveryWaiterAndLeavesItsMark)
{
    EndSignalWake window;
    EndSignalWake watcher;
    Woken watcherSaw = Woken::TimedOut;
    std::thread watching([&] { watcherSaw = watcher.wait(-1); });
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    watching.join();
    EXPECT_EQ(watcherSaw, Woken::Wake);
    EXPECT_EQ(window.wait(-1), Woken::Wake);
    EXPECT_EQ(takeEndSignal(), HostEnd::Terminate);
    EXPECT_EQ(takeEndSignal(), HostEnd::None);
}

// The most pressing of several signals is reported, once.
TEST_F(EndSignalsTest, TheMostPressingSignalFirst)
{
    struct Case {
        std::vector<int> signals;
        HostEnd expected;
    };
    const Case cases[] = {
        {{SIGINT}, HostEnd::Interrupt},
        {{SIGINT, SIGTERM}, HostEnd::Terminate},
        {{SIGHUP, SIGTERM, SIGINT}, HostEnd::HangUp},
    };
    for (const Case& c : cases) {
        for (int number : c.signals)
            ASSERT_EQ(::raise(number), 0);
        EXPECT_EQ(takeEndSignal(), c.expected) << c.signals.size();
        EXPECT_EQ(takeEndSignal(), HostEnd::None);
    }
}

// The wait also ends when the caller's own descriptor can be read (the display's
// connection), and reports which it was.
TEST_F(EndSignalsTest, TheCallersDescriptorEndsTheWaitToo)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    EndSignalWake wake;
    EXPECT_EQ(wake.wait(0, ends[0]), Woken::TimedOut);
    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    EXPECT_EQ(wake.wait(-1, ends[0]), Woken::Source);
    wake.wake();
    EXPECT_EQ(wake.wait(-1, ends[0]), Woken::Wake) << "a wake-up is reported before the descriptor";
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
} // namespace sprite::host
