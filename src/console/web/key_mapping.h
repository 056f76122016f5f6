#pragma once

#include "console/key_string.h"

#include <optional>
#include <string_view>

namespace sprite {

// One key-down event of a web page, as the page reads it: the physical key
// (KeyboardEvent.code, such as "ArrowUp", "Numpad8" or "KeyA"), the character it types
// when KeyboardEvent.key is a single character (0 otherwise, as for "ArrowUp"), and the
// modifiers held.
struct BrowserKey {
    std::string_view code;
    char32_t character = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    // The left Alt key held without Ctrl, AltGr or the right Alt key.
    bool leftAltAlone = false;
};

// The key code of a key-down in a page: the same codes as the window's keyboard for the
// same key. Keys without a character (arrows, function keys, the cursor block, the keypad
// without NumLock) give their scan codes: alone, with Ctrl and, all but the keypad's, with
// the left Alt key alone; Enter, Esc, Backspace and Tab their character codes; Ctrl
// with a letter, "[", "\" or "]" its control code, with Space a space, with Pause or
// Scroll Lock the break; any other character its code page 437 code. Ctrl together with
// Alt builds no control code, since hosts report AltGr as Ctrl+Alt: the character it types
// counts. The left Alt key alone with H, V or C gives the PC's Alt+letter codes, and
// Ctrl+Shift+Z, Ctrl+Shift+R, Ctrl+Shift+E, Shift+Insert and Shift+Delete codes of their
// own, as the window's keyboard does; AltGr and the right Alt key count as no Alt. Ctrl
// with a minus gives the PC's Ctrl+keypad minus, with an equal or a plus sign its
// Ctrl+keypad plus, by the character typed: the window knows only the key's character
// without Shift, and takes Ctrl+Shift with the equal key alone (plus, on the layouts that
// put both on one key), so the page zooms on a few more presses than the window (Ctrl+Shift+0
// for the equal sign on a German layout). Nothing for a key that types nothing the program
// knows (a modifier alone, a character outside code page 437).
std::optional<KeyString> mapBrowserKey(const BrowserKey& key);

} // namespace sprite
