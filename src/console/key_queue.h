#pragma once

#include "console/device.h"
#include "console/key_string.h"
#include "console/mouse_event.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace sprite {

class TextScreen;

// What a request to close the window does.
enum class CloseAction {
    EndProgram, // the program ends at once, as after endProgram
    PressEsc,   // an Esc key joins the key queue, so the editor asks whether to save
    Ignore,     // nothing: a question is on the screen and waits for its answer
};

// The keys that the device delivered and not yet taken, the close action, and when the
// screen's frame goes out to the device: a key poll is where the program waits, so it is
// also where the user gets to see what was drawn.
class KeyQueue {
public:
    KeyQueue(Device& device, TextScreen& screen);

    // The oldest waiting key, or "" when none waits. A poll that finds the queue empty
    // shows what was drawn since the last one and looks once more for host events
    // without sleeping; one that finds nothing drawn sleeps until the host delivers
    // something, so a loop around it that redraws the same screen costs nothing while
    // the user is idle. Nothing when a close request met CloseAction::EndProgram: the
    // caller ends the program. A mouse event met on the way is dropped and the poll
    // gives "": screens that read keys alone ignore the mouse.
    std::optional<KeyString> poll();
    // The same poll for a screen that takes the mouse too: the oldest key or mouse event,
    // in the order done, or "" when nothing waits. With wakeAtMs, a sleep ends at that
    // time of the device's clock at the latest.
    std::optional<InputEvent> pollInput(std::optional<std::uint64_t> wakeAtMs = std::nullopt);
    // Empties the queue, the host's waiting events included; a close request among them
    // is dropped.
    void discard();
    // Shows the frame now if it changed.
    void presentNow();

    std::size_t waiting() const { return m_input.size(); }
    CloseAction closeAction() const { return m_closeAction; }
    void setCloseAction(CloseAction action) { m_closeAction = action; }

private:
    // Queues what the device delivered; false when a close request asks for the end.
    // Throws HostEnded when the host ends the run: a hang-up, a request to terminate,
    // a lost display, or an interrupt while a question waits (CloseAction::Ignore).
    bool takeHostEvents(CloseAction onClose);

    Device& m_device;
    TextScreen& m_screen;
    std::deque<InputEvent> m_input;
    CloseAction m_closeAction = CloseAction::EndProgram;
    std::uint64_t m_lastPresentMs = 0;
};

} // namespace sprite
