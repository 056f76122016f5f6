#include "console/key_queue.h"

#include "console/text_screen.h"

#include <utility>

namespace sprite {

namespace {

// While the key queue is empty a poll sleeps this long for host events. Any event ends
// the sleep at once, so this bounds only how often an idle loop wakes up, not how soon a
// key is seen. Each wake-up pumps the host's event queue, which costs far more than an
// idle pass; at 20 wake-ups a second an idle program stays well under 1% of one core.
constexpr int kIdleWaitMs = 50;

} // namespace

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

std::optional<InputEvent> KeyQueue::pollInput()
{
    if (!takeHostEvents(m_closeAction))
        return std::nullopt;
    if (m_input.empty()) {
        // Everything drawn so far must be visible while the program waits, but frames
        // go out at most once per display refresh: a frame that comes too soon waits
        // for the rest of the refresh interval, unless a key arrives first.
        if (m_screen.frameChanged()) {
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
            if (m_input.empty())
                presentNow();
        }
        if (m_input.empty()) {
            m_device.waitForEvents(kIdleWaitMs);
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
