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
// counts. The left Alt key alone with H or V gives the PC's Alt+letter codes, and
// Ctrl+Shift+Z a code of its own, as the window's keyboard does; AltGr and the right Alt
// key count as no Alt. Nothing for a key that types nothing the program knows (a modifier
// alone, a character outside code page 437).
std::optional<KeyString> mapBrowserKey(const BrowserKey& key);

} // namespace sprite
