#include "console/console.h"
#include "console/scripted_device.h"
#include "flow/run_sequence.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace sprite {
namespace {

// Notes, for every wait of the program, what the wait asked for and what it was given,
// and which screen the script had reached.
class WakeCountingDevice : public ScriptedDevice {
public:
    struct Wait {
        std::string screen;
        int timeoutMs;
        bool idle;    // the step brought nothing: a real device would have slept on
        int presents; // frames presented before this wait
    };

    WakeCountingDevice& at(std::string screen)
    {
        m_screens.push_back({static_cast<int>(m_scripted), std::move(screen)});
        return *this;
    }
    WakeCountingDevice& key(const KeyString& k)
    {
        type(k);
        m_idle.push_back(false);
        ++m_scripted;
        return *this;
    }
    WakeCountingDevice& keys(std::string_view text)
    {
        for (char c : text)
            key(KeyString(1, c));
        return *this;
    }
    WakeCountingDevice& idleFor(int waits)
    {
        idle(waits);
        m_idle.insert(m_idle.end(), static_cast<std::size_t>(waits), true);
        m_scripted += static_cast<std::size_t>(waits);
        return *this;
    }

    void waitForEvents(int timeoutMs) override
    {
        if (m_taken < m_idle.size())
            log.push_back({screenAt(m_taken), timeoutMs, m_idle[m_taken], presentCount()});
        ++m_taken;
        ScriptedDevice::waitForEvents(timeoutMs);
    }

    std::vector<Wait> log;

private:
    std::string screenAt(std::size_t step) const
    {
        std::string name;
        for (const auto& [first, screen] : m_screens)
            if (static_cast<std::size_t>(first) <= step)
                name = screen;
        return name;
    }

    std::vector<std::pair<int, std::string>> m_screens;
    std::vector<bool> m_idle;
    std::size_t m_scripted = 0;
    std::size_t m_taken = 0;
};

// A stretch of idleness on every screen that waits: the menu, the title screen, the
// chooser, the editor, both line entries of the final save, the final screen. Each key
// may cost its screen one look for more events, without a sleep, right after the frame
// that shows it; after that the program sleeps with no time limit, so nothing but an
// event could wake it, and it draws nothing new while it waits.
TEST(IdleWait, NoWakeUpWithoutAnEventOnAnyScreen)
{
    constexpr int kIdleWaits = 50;
    test::TemporaryDirectory directory;
    WakeCountingDevice device;
    device.at("mode menu").idleFor(kIdleWaits).key("1");
    device.at("title screen").idleFor(kIdleWaits).key(" ");
    device.at("grid-size chooser").idleFor(kIdleWaits).key(keys::kRight).idleFor(kIdleWaits).key("\r");
    device.at("editor").idleFor(kIdleWaits).key(" ").idleFor(kIdleWaits).key(keys::kEsc);
    device.at("save question").idleFor(kIdleWaits).key("y").idleFor(kIdleWaits).key("\r");
    device.at("file name").idleFor(kIdleWaits).keys("idle.bas").idleFor(kIdleWaits).key("\r");
    device.at("final screen").idleFor(kIdleWaits).key("x");
    Console console(device);

    EXPECT_EQ(runSpriteEditor(console), 0);
    ASSERT_TRUE(device.scriptDone());

    // Each kind of fault counted by screen, so that a failure names where and what.
    std::map<std::string, int> timedSleeps, looksWithoutAnEvent, framesWithoutAnEvent;
    for (std::size_t i = 0; i < device.log.size(); ++i) {
        const WakeCountingDevice::Wait& wait = device.log[i];
        if (!wait.idle)
            continue;
        // The program's start draws the first screen as a key draws the next.
        const bool afterAnEvent = i == 0 || !device.log[i - 1].idle;
        if (wait.timeoutMs > 0)
            ++timedSleeps[wait.screen];
        else if (wait.timeoutMs == 0 && !afterAnEvent)
            ++looksWithoutAnEvent[wait.screen];
        if (!afterAnEvent && wait.presents != device.log[i - 1].presents)
            ++framesWithoutAnEvent[wait.screen];
    }
    using Counts = std::map<std::string, int>;
    EXPECT_EQ(timedSleeps, Counts{}) << "sleeps with a time limit, which wake the program without an event";
    EXPECT_EQ(looksWithoutAnEvent, Counts{}) << "polls that neither drew nor slept";
    EXPECT_EQ(framesWithoutAnEvent, Counts{}) << "frames drawn while nothing happened";
}

} // namespace
} // namespace sprite
