#pragma once

#include "console/device.h"

#include <deque>
#include <string_view>
#include <vector>

namespace sprite {

// Thrown when the program waits for the user after the script has run out, so that a
// test (or the soak) gets control back instead of waiting for ever.
struct ScriptEnded {};

// A device for tests: keys come from a script, frames are kept for inspection, and the
// clock only moves when the program waits. Each step of the script arrives while the
// program waits for events, one step per wait; an idle step that ends a wait without a
// time limit stands for time the real device would have slept through.
class ScriptedDevice : public Device {
public:
    // One key, arriving at the next wait.
    ScriptedDevice& type(const KeyString& key);
    // Each character as a key of its own, one per wait.
    ScriptedDevice& typeText(std::string_view text);
    // Several keys that arrive together, as if typed while the program was busy.
    ScriptedDevice& typeAhead(std::vector<KeyString> keys);
    // Mouse events that arrive together with keys, in this order.
    ScriptedDevice& inputAhead(std::vector<InputEvent> input);
    // One mouse event at a frame pixel, arriving at the next wait.
    ScriptedDevice& mouse(MouseEvent::Kind kind, MouseEvent::Button button, int xPx, int yPx);
    // A button pressed and released at a frame pixel, arriving together.
    ScriptedDevice& click(int xPx, int yPx, MouseEvent::Button button = MouseEvent::Button::Left);
    // Waits at which nothing arrives: passes of a loop that find no key.
    ScriptedDevice& idle(int waits = 1);
    // The user closes the window.
    ScriptedDevice& requestClose();
    // The host ends the run from outside: a signal, or the display goes away.
    ScriptedDevice& hostEnds(HostEnd reason);

    bool scriptDone() const { return m_steps.empty(); }
    int presentCount() const { return m_presentCount; }
    int bellCount() const { return m_bellCount; }
    const Frame& lastPresented() const { return m_lastFrame; }

    void present(const Frame& frame, const Palette& palette) override;
    HostEvents takeEvents() override;
    void waitForEvents(int timeoutMs) override;
    void sleepMs(int ms) override { m_clockMs += static_cast<std::uint64_t>(ms); }
    std::uint64_t nowMs() override { return m_clockMs; }
    void bell() override { ++m_bellCount; }

private:
    std::deque<HostEvents> m_steps;
    HostEvents m_pending;
    Frame m_lastFrame;
    int m_presentCount = 0;
    int m_bellCount = 0;
    std::uint64_t m_clockMs = 0;
};

} // namespace sprite
