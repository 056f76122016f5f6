#include "console/host/end_signals.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace sprite::host {
namespace {

using Woken = EndSignalWake::Woken;

// Each waiter has a wake of its own: waking one leaves the others asleep, a wake-up that
// came before the wait ends it at once, and the wait that reports a wake-up takes it.
TEST(EndSignalWakeTest, EachWakeIsWokenAndTakenOnItsOwn)
{
    EndSignalWake first;
    EndSignalWake second;
    EXPECT_EQ(first.wait(0), Woken::TimedOut);
    EXPECT_EQ(first.wait(5), Woken::TimedOut);

    first.wake();
    first.wake();
    EXPECT_EQ(second.wait(0), Woken::TimedOut);
    EXPECT_EQ(first.wait(-1), Woken::Wake);
    EXPECT_EQ(first.wait(0), Woken::TimedOut) << "a wake-up is taken by the wait that reports it";
}

// A watcher thread that sleeps without a time limit is stopped from another thread.
TEST(EndSignalWakeTest, WakesAThreadThatSleepsWithoutALimit)
{
    EndSignalWake wake;
    Woken seen = Woken::TimedOut;
    std::thread watcher([&] { seen = wake.wait(-1); });
    wake.wake();
    watcher.join();
    EXPECT_EQ(seen, Woken::Wake);
}

// The table of wakes is bounded; a wake that goes frees its place for the next.
TEST(EndSignalWakeTest, AsManyAsTheTableHoldsAndThePlacesComeBack)
{
    std::vector<std::unique_ptr<EndSignalWake>> wakes;
    for (int i = 0; i < EndSignalWake::kMaxWakes; ++i)
        wakes.push_back(std::make_unique<EndSignalWake>());
    EXPECT_THROW(EndSignalWake{}, std::system_error);
    wakes.pop_back();
    EndSignalWake again;
    again.wake();
    EXPECT_EQ(again.wait(0), Woken::Wake);
    EXPECT_EQ(wakes.front()->wait(0), Woken::TimedOut) << "a new wake starts without the old one's wake-ups";
}

} // namespace
} // namespace sprite::host
