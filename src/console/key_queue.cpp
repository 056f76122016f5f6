#include "console/key_queue.h"

#include "console/text_screen.h"

#include <utility>

namespace sprite {

KeyQueue::KeyQueue(Device& device, TextScreen& screen)
    : m_device(device)
    , m_screen(screen)
{
}

bool KeyQueue::takeHostEvents(CloseAction onClose)
{
    HostEvents events = m_device.takeEvents();
    for (InputEvent& input : events.input)
        m_input.push_back(std::move(input));
    if (events.end == HostEnd::Interrupt && onClose != CloseAction::Ignore) {
        // Ctrl+C in the terminal is a close request like the window's close button,
        // except while a question waits: then nobody may be there to answer it.
        events.closeRequested = true;
    } else if (events.end != HostEnd::None) {
        HostEnded ended;
        ended.exitStatus = exitStatusOf(events.end);
        ended.reason = events.end;
        throw ended;
    }
    if (!events.closeRequested)
        return true;
    switch (onClose) {
    case CloseAction::EndProgram: return false;
    case CloseAction::PressEsc: m_input.emplace_back(keys::character(keys::Esc)); break;
    case CloseAction::Ignore: break;
    }
    return true;
}

void KeyQueue::presentNow()
{
    if (!m_screen.frameChanged() || !m_screen.mode())
        return;
    m_device.present(m_screen.frame(), m_screen.palette());
    m_screen.framePresented();
    m_lastPresentMs = m_device.nowMs();
}

std::optional<InputEvent> KeyQueue::pollInput(std::optional<std::uint64_t> wakeAtMs)
{
    if (!takeHostEvents(m_closeAction))
        return std::nullopt;
    if (m_input.empty()) {
        if (m_screen.frameChanged()) {
            // Everything drawn so far must be visible while the program waits, but frames
            // go out at most once per display refresh: a frame that comes too soon waits
            // for the rest of the refresh interval, unless a key arrives first.
            const int hz = m_device.refreshHz();
            if (hz > 0) {
                const std::uint64_t intervalMs = static_cast<std::uint64_t>(1000 / hz);
                const std::uint64_t sinceMs = m_device.nowMs() - m_lastPresentMs;
                if (sinceMs < intervalMs) {
                    m_device.waitForEvents(static_cast<int>(intervalMs - sinceMs));
                    if (!takeHostEvents(m_closeAction))
                        return std::nullopt;
                }
            }
            // The pass that drew the frame only looks whether the host delivered
            // something since, without a sleep; the next pass draws the same elements
            // again, changes nothing, and then the poll sleeps.
            if (m_input.empty()) {
                presentNow();
                m_device.waitForEvents(0);
                if (!takeHostEvents(m_closeAction))
                    return std::nullopt;
            }
        } else {
            // Nothing was drawn since the last poll, so nothing will be until the host
            // delivers something: a key, a mouse event, a close request, an end. The wait has no time
            // limit, and an idle program is not woken at all, unless the caller has
            // something to draw at a time of its own.
            int timeoutMs = kNoTimeLimit;
            if (wakeAtMs) {
                const std::uint64_t now = m_device.nowMs();
                timeoutMs = *wakeAtMs > now ? static_cast<int>(*wakeAtMs - now) : 0;
            }
            m_device.waitForEvents(timeoutMs);
            if (!takeHostEvents(m_closeAction))
                return std::nullopt;
        }
    }
    if (m_input.empty())
        return InputEvent{KeyString{}};
    InputEvent input = std::move(m_input.front());
    m_input.pop_front();
    return input;
}

std::optional<KeyString> KeyQueue::poll()
{
    std::optional<InputEvent> input = pollInput();
    if (!input)
        return std::nullopt;
    if (KeyString* key = std::get_if<KeyString>(&*input))
        return std::move(*key);
    return KeyString{};
}

void KeyQueue::discard()
{
    takeHostEvents(CloseAction::Ignore);
    m_input.clear();
}

} // namespace sprite
