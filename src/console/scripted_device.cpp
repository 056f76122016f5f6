/*
 * Plays a prepared script of host events in place of a real window. The script methods append
 * steps to a queue and return the device, so that calls can be chained. Each wait moves the front
 * step into the pending events and takeEvents hands those over, so a step is seen only after a
 * wait and then a take.
 */
#include "console/scripted_device.h"

#include <utility>

namespace sprite {

ScriptedDevice& ScriptedDevice::type(const KeyString& key)
{
    m_steps.push_back(HostEvents{{key}, false});
    return *this;
}

ScriptedDevice& ScriptedDevice::typeText(std::string_view text)
{
    for (char c : text)
        type(KeyString(1, c));
    return *this;
}

ScriptedDevice& ScriptedDevice::typeAhead(std::vector<KeyString> keys)
{
    return inputAhead(std::vector<InputEvent>(keys.begin(), keys.end()));
}

ScriptedDevice& ScriptedDevice::inputAhead(std::vector<InputEvent> input)
{
    m_steps.push_back(HostEvents{std::move(input), false});
    return *this;
}

ScriptedDevice& ScriptedDevice::mouse(MouseEvent::Kind kind, MouseEvent::Button button, int xPx, int yPx)
{
    m_steps.push_back(HostEvents{{MouseEvent{kind, button, xPx, yPx}}, false});
    return *this;
}

ScriptedDevice& ScriptedDevice::click(int xPx, int yPx, MouseEvent::Button button)
{
    return inputAhead({MouseEvent{MouseEvent::Kind::Press, button, xPx, yPx},
                       MouseEvent{MouseEvent::Kind::Release, button, xPx, yPx}});
}

ScriptedDevice& ScriptedDevice::idle(int waits)
{
    for (int i = 0; i < waits; ++i)
        m_steps.push_back(HostEvents{});
    return *this;
}

ScriptedDevice& ScriptedDevice::requestClose()
{
    m_steps.push_back(HostEvents{{}, true});
    return *this;
}

ScriptedDevice& ScriptedDevice::hostEnds(HostEnd reason)
{
    HostEvents step;
    step.end = reason;
    m_steps.push_back(std::move(step));
    return *this;
}

void ScriptedDevice::present(const Frame& frame, const Palette&)
{
    m_lastFrame = frame;
    ++m_presentCount;
}

// The exchange leaves the pending events empty, so nothing is delivered twice.
HostEvents ScriptedDevice::takeEvents() { return std::exchange(m_pending, HostEvents{}); }

void ScriptedDevice::waitForEvents(int timeoutMs)
{
    if (m_steps.empty())
        throw ScriptEnded{};
    HostEvents& step = m_steps.front();
    // Added rather than assigned: after two waits without a take, the input of both steps comes
    // out together, in script order.
    m_pending.input.insert(m_pending.input.end(), step.input.begin(), step.input.end());
    m_pending.closeRequested = m_pending.closeRequested || step.closeRequested;
    // A later step without an end must not erase one still pending.
    if (step.end != HostEnd::None)
        m_pending.end = step.end;
    m_steps.pop_front();
    // A zero or negative timeout leaves the clock still; waits of 20 and 30 ms advance it by 50.
    if (timeoutMs > 0)
        m_clockMs += static_cast<std::uint64_t>(timeoutMs);
}

} // namespace sprite
