#pragma once

#include "console/key_string.h"

#include <variant>

namespace sprite {

// One thing the mouse did, in the frame's own pixels: a device maps the pointer from its
// window through the scale and the letterbox before the event reaches the console. A
// position may lie outside the frame (the pointer over the letterbox, or dragged past
// the window's edge), so that a stroke still knows where it went.
struct MouseEvent {
    enum class Kind : unsigned char {
        Press,     // a button went down
        Release,   // a button came up
        Move,      // the pointer moved while a button was held
        WheelUp,   // one notch away from the user
        WheelDown, // one notch towards the user
    };
    enum class Button : unsigned char { None, Left, Middle, Right };

    Kind kind = Kind::Move;
    Button button = Button::None;
    int xPx = 0;
    int yPx = 0;
    // The modifier keys held when it happened.
    bool shift = false;
    bool ctrl = false;

    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// What the user did, in the order done: a key press as its KeyString, or a mouse event.
using InputEvent = std::variant<KeyString, MouseEvent>;

// Whether a screen that waits for any key takes this as its key: every key, and a
// button pressed anywhere in the window.
inline bool answersAnyKey(const InputEvent& input)
{
    if (const KeyString* key = std::get_if<KeyString>(&input))
        return !key->empty();
    return std::get<MouseEvent>(input).kind == MouseEvent::Kind::Press;
}

} // namespace sprite
