#pragma once

#include "console/code_page_437.h"
#include "console/key_string.h"

#include <SDL_keyboard.h>

#include <optional>
#include <vector>

namespace sprite {

// A key code built from a key-down event.
struct MappedKeyDown {
    KeyString key;
    // The same key press may also arrive as text (a keypad key whose NumLock state the
    // host sees differently, or Ctrl+Space on hosts that send text for it). The text,
    // when it comes right behind the key-down, is what the user meant; this code is then
    // dropped so that the key counts once.
    bool textMayFollow = false;
    // The host may also type the key's character (X11 does for Alt+letter), which is not
    // what the user meant; that text, right behind the key-down, is dropped.
    bool takesFollowingText = false;
};

// The key code of a key that produces no text: arrows, function keys, the cursor block
// and the keypad without NumLock, Enter, Esc, Backspace, Tab, and the Ctrl combinations
// (SDL sends no text while Ctrl is held). Keys that produce text give nothing here, since
// their characters come through mapTextInput. Ctrl together with Alt builds no control
// code, because some hosts report AltGr as Ctrl+Alt. The left Alt key with an arrow, a
// key of the cursor block or a function key gives the PC's Alt code of that key (Alt+Right
// is character 0, then 157), and with H, V or C the PC's Alt+letter codes (character 0,
// then the letter's scan code). AltGr and the right Alt key count as no Alt: the arrows
// give their plain codes, and H, V and C nothing here, so that their characters still
// arrive as text. The keypad's cursor keys ignore Alt, which a PC keeps for typing a
// character by its number.
// Ctrl+Shift+Z, Ctrl+Shift+R and Ctrl+Shift+E, which a PC cannot tell from Ctrl with the
// letter, give character 0 and the scan code of the letter, strings of their own; Shift
// with Insert or Delete gives the key's code with the high bit set (character 0, then 210
// or 211), which no PC key gives. Ctrl with minus, or with the keypad's minus, gives the
// PC's Ctrl+keypad minus (character 0, then 142); Ctrl with equal or plus, or with the
// keypad's plus, Ctrl+keypad plus (character 0, then 144).
std::optional<MappedKeyDown> mapKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod);

// The characters of a piece of UTF-8 text input, one KeyString per code point, in code
// page 437. Code points that code page 437 lacks, and invalid UTF-8, give nothing.
std::vector<KeyString> mapTextInput(const char* utf8);

// Alt+Enter and F11 switch between a window and full screen; they never reach the program.
bool isFullscreenToggle(SDL_Keycode keycode, Uint16 mod);

} // namespace sprite
