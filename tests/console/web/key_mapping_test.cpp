// The page's keyboard gives the same key codes as the window's for the same key press:
// each case is one press as SDL reports it (a key-down, then the text it types, if any)
// and as a page reports it (KeyboardEvent.code and .key).
#include "console/sdl/key_mapping.h"
#include "console/web/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite {
namespace {

// Writes keys as byte numbers in brackets, so that codes that cannot be printed are readable in a
// failure. The brackets keep key boundaries visible: one key of bytes 0 and 72 gives "[ 0 72 ]",
// while two keys of one byte each give "[ 0 ][ 72 ]". No keys at all give an empty string.
std::string show(const std::vector<KeyString>& keys)
{
    std::string text;
    for (const KeyString& key : keys) {
        text += "[";
        // The cast keeps bytes above 127 positive where char is signed: byte 130 is written as
        // 130, not -126.
        for (const char c : key)
            text += " " + std::to_string(static_cast<unsigned char>(c));
        text += " ]";
    }
    return text;
}

// What the window device makes of a key-down and the text right behind it.
std::vector<KeyString> windowKeys(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod, const char* text)
{
    std::vector<KeyString> result;
    // An empty result means that the key-down itself gives no key; the press can then still give
    // one through its text.
    const auto mapped = mapKeyDown(scancode, keycode, mod);
    // Only the first byte is looked at, so a press that types nothing is written as "" and never
    // as a null pointer.
    const bool textFollows = text[0] != '\0';
    // A key that may be followed by text is held back when text does follow, since the text then
    // supplies the key; adding both would count one press twice. With the text "" there is nothing
    // to wait for, and the key-down's own key is used.
    if (mapped && !(mapped->textMayFollow && textFollows))
        result.push_back(mapped->key);
    // Here the key-down claims the text behind it, so the text must not become a second key. This
    // is the path that can drop a typed character, such as the "-" that comes with Ctrl+minus.
    if (mapped && mapped->takesFollowingText)
        return result;
    // The text is UTF-8 and can hold several bytes for one character: "\xC3\xA9" is the single
    // character U+00E9.
    for (KeyString& key : mapTextInput(text))
        result.push_back(key);
    return result;
}

// Wraps the page's answer in a list so that show() can set it beside the window's. The arguments
// go into mapBrowserKey's parameter by position, and four of them are bools in a row, so a changed
// order would still compile and quietly test another press.
std::vector<KeyString> pageKeys(const char* code, char32_t character, bool ctrl, bool alt, bool shift,
                                bool leftAltAlone)
{
    std::vector<KeyString> result;
    // The page's mapping gives one key or none for a press. If the window side yields a key from
    // both the key-down and the text, the lists differ in length and the comparison fails.
    if (auto key = mapBrowserKey({code, character, ctrl, alt, shift, leftAltAlone}))
        result.push_back(*key);
    return result;
}

// One physical press described twice. The rows below fill the fields by position, so a new field
// belongs at the end with a default, as the last two have, or every row has to change.
struct SamePress {
    // Names the row in a failure message and has no part in the mapping.
    const char* what;
    // As the window sees it.
    SDL_Scancode scancode;
    // The keycode follows the keyboard layout while the scancode follows the key's place. In
    // "Ctrl+c where the layout's key types q" the scancode is C and the keycode is q; on the page
    // side the code is likewise "KeyC" and the character U'q'. A new row has to keep the two pairs
    // in step.
    SDL_Keycode keycode;
    // Holds SDL's modifier bits, including the side of the key and NumLock, which the page side
    // has no field for.
    Uint16 mod;
    // What SDL's text event would carry, in UTF-8, or "" when no text event comes.
    const char* text;
    // As the page sees it: code, the character of .key (0 for a named key), Ctrl, Alt,
    // and the page's own notes of Shift and of the left Alt key held alone.
    const char* code;
    char32_t character;
    bool ctrl;
    // True for either Alt key. The right Alt or AltGr rows set it too, so leftAltAlone is what
    // tells "left Alt+c" from "the right Alt with c", which type the same character.
    bool alt;
    // A row that leaves this out gets false, so a press that needs the page to know of Shift must
    // say so, as "Shift+Insert" does.
    bool shift = false;
    // Stays true with Shift held as well, as in "left Alt+Shift+V"; the row with AltGr reported as
    // Ctrl+Alt leaves it false.
    bool leftAltAlone = false;
};

// Runs both mappings over each row and compares their results with each other. No fixed code is
// written here, so a change made alike to both mappings passes, and a row where both give no key
// passes as well.
TEST(BrowserKeyMapping, GivesTheWindowsCodesForTheSamePress)
{
    // These have to stay constant expressions. An expression such as ctrl | shift has type int,
    // and the braces of a row accept it for the Uint16 field only because its value is known at
    // compile time and fits; with ordinary variables it would be a narrowing error.
    constexpr Uint16 ctrl = KMOD_LCTRL;
    constexpr Uint16 alt = KMOD_LALT;
    constexpr Uint16 shift = KMOD_LSHIFT;
    constexpr Uint16 num = KMOD_NUM;
    // A press has to be entered as both sides would report it. With NumLock, keypad 8 has the text
    // "8" and the character U'8'; without it, the same scancode and keycode come with "" and 0.
    // Only the modifier bits, the text and the character tell the two rows apart.
    const SamePress cases[] = {
        {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, "", "ArrowUp", 0, false, false},
        {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, ctrl, "", "ArrowRight", 0, true, false},
        {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, ctrl, "", "End", 0, true, false},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, "", "Delete", 0, false, false},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, "", "F1", 0, false, false},
        {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, ctrl, "", "F10", 0, true, false},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, "", "F12", 0, false, false},
        {"keypad 8 without NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, "", "Numpad8", 0, false, false},
        {"keypad 5 without NumLock", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, "", "Numpad5", 0, false, false},
        {"keypad 8 with NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, num, "8", "Numpad8", U'8', false, false},
        {"Shift+keypad 8 with NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, num | shift, "", "Numpad8", 0, false, false},
        {"keypad + ", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, num, "+", "NumpadAdd", U'+', false, false},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "", "Enter", 0, false, false},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, "", "NumpadEnter", 0, false, false},
        {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl, "", "Enter", 0, true, false},
        {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, "", "Escape", 0, false, false},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, "", "Backspace", 0, false, false},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, "", "Tab", 0, false, false},
        {"a", SDL_SCANCODE_A, SDLK_a, 0, "a", "KeyA", U'a', false, false},
        {"Shift+a", SDL_SCANCODE_A, SDLK_a, shift, "A", "KeyA", U'A', false, false, true},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " ", "Space", U' ', false, false},
        {"]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0, "]", "BracketRight", U']', false, false},
        {"Shift+] gives }", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, shift, "}", "BracketRight", U'}', false,
         false, true},
        {"AltGr+9 on a German layout gives ]", SDL_SCANCODE_9, SDLK_9, ctrl | alt, "]", "Digit9", U']', true, true},
        {"left Alt+a types the letter", SDL_SCANCODE_A, SDLK_a, alt, "a", "KeyA", U'a', false, true, false, true},
        {"left Alt+h", SDL_SCANCODE_H, SDLK_h, alt, "h", "KeyH", U'h', false, true, false, true},
        {"left Alt+Shift+V", SDL_SCANCODE_V, SDLK_v, alt | shift, "V", "KeyV", U'V', false, true, true, true},
        {"AltGr+q on a German layout gives @", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", "KeyQ", U'@', false, true},
        {"Ctrl+Shift+Z", SDL_SCANCODE_Z, SDLK_z, ctrl | shift, "", "KeyZ", U'Z', true, false, true},
        {"Ctrl+z", SDL_SCANCODE_Z, SDLK_z, ctrl, "", "KeyZ", U'z', true, false},
        {"Ctrl+c", SDL_SCANCODE_C, SDLK_c, ctrl, "", "KeyC", U'c', true, false},
        {"Ctrl+Shift+C", SDL_SCANCODE_C, SDLK_c, ctrl | shift, "", "KeyC", U'C', true, false, true},
        {"Ctrl+c where the layout's key types q", SDL_SCANCODE_C, SDLK_q, ctrl, "", "KeyC", U'q', true, false},
        {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, ctrl, "", "BracketLeft", U'[', true, false},
        {"Ctrl+\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, ctrl, "", "Backslash", U'\\', true, false},
        {"Ctrl+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, ctrl, "", "Space", U' ', true, false},
        {"Ctrl+Pause, the break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl, "", "Pause", 0, true, false},
        {"Ctrl+1 types nothing", SDL_SCANCODE_1, SDLK_1, ctrl, "", "Digit1", U'1', true, false},
        {"é", SDL_SCANCODE_2, SDLK_2, 0, "\xC3\xA9", "Digit2", U'\u00E9', false, false},
        {"a character outside code page 437", SDL_SCANCODE_E, SDLK_e, 0, "\xE2\x82\xAC", "KeyE", U'\u20AC', false,
         false},
        {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, shift, "", "ShiftLeft", 0, false, false},

        // The keys of a set of sprites, and Alt with the other keys without a character.
        {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, "", "PageDown", 0, false, false},
        {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, "", "PageUp", 0, false, false},
        {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, "", "Insert", 0, false, false},
        {"F2", SDL_SCANCODE_F2, SDLK_F2, 0, "", "F2", 0, false, false},
        {"Ctrl+d", SDL_SCANCODE_D, SDLK_d, ctrl, "", "KeyD", U'd', true, false},
        {"Ctrl+p", SDL_SCANCODE_P, SDLK_p, ctrl, "", "KeyP", U'p', true, false},
        {"Ctrl+Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, ctrl, "", "Delete", 0, true, false},
        {"left Alt+PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, alt, "", "PageDown", 0, false, true, false, true},
        {"left Alt+PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, alt, "", "PageUp", 0, false, true, false, true},
        {"left Alt+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, alt, "", "ArrowRight", 0, false, true, false, true},
        {"left Alt+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, alt, "", "ArrowLeft", 0, false, true, false, true},
        {"left Alt+Down", SDL_SCANCODE_DOWN, SDLK_DOWN, alt, "", "ArrowDown", 0, false, true, false, true},
        {"left Alt+Up", SDL_SCANCODE_UP, SDLK_UP, alt, "", "ArrowUp", 0, false, true, false, true},
        {"left Alt+Shift+Up", SDL_SCANCODE_UP, SDLK_UP, alt | shift, "", "ArrowUp", 0, false, true, true, true},
        {"left Alt+Home", SDL_SCANCODE_HOME, SDLK_HOME, alt, "", "Home", 0, false, true, false, true},
        {"left Alt+Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, alt, "", "Delete", 0, false, true, false, true},
        {"left Alt+F2", SDL_SCANCODE_F2, SDLK_F2, alt, "", "F2", 0, false, true, false, true},
        {"left Alt+F12", SDL_SCANCODE_F12, SDLK_F12, alt, "", "F12", 0, false, true, false, true},
        {"the right Alt with Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RALT, "", "ArrowRight", 0, false, true},
        {"AltGr+Left reported as Ctrl+Alt", SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl | KMOD_RALT, "", "ArrowLeft", 0, true,
         true},
        {"left Alt+keypad 4 without NumLock", SDL_SCANCODE_KP_4, SDLK_KP_4, alt, "", "Numpad4", 0, false, true, false,
         true},
        {"left Alt+keypad 9 without NumLock", SDL_SCANCODE_KP_9, SDLK_KP_9, alt, "", "Numpad9", 0, false, true, false,
         true},

        // The keys of the mark, the shapes, copy and paste, the colour swap and the zoom.
        // X11 types the character of Ctrl with minus, equal or plus, which the window
        // drops.
        {"Ctrl+b", SDL_SCANCODE_B, SDLK_b, ctrl, "", "KeyB", U'b', true, false},
        {"Ctrl+l", SDL_SCANCODE_L, SDLK_l, ctrl, "", "KeyL", U'l', true, false},
        {"Ctrl+r", SDL_SCANCODE_R, SDLK_r, ctrl, "", "KeyR", U'r', true, false},
        {"Ctrl+e", SDL_SCANCODE_E, SDLK_e, ctrl, "", "KeyE", U'e', true, false},
        {"Ctrl+Shift+R", SDL_SCANCODE_R, SDLK_r, ctrl | shift, "", "KeyR", U'R', true, false, true},
        {"Ctrl+Shift+E", SDL_SCANCODE_E, SDLK_e, ctrl | shift, "", "KeyE", U'E', true, false, true},
        {"Ctrl+Shift+R where the layout's key types r", SDL_SCANCODE_O, SDLK_r, ctrl | shift, "", "KeyO", U'R', true,
         false, true},
        {"Ctrl+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, ctrl, "", "Insert", 0, true, false},
        {"Shift+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, shift, "", "Insert", 0, false, false, true},
        {"Shift+Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, shift, "", "Delete", 0, false, false, true},
        {"Ctrl+Shift+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, ctrl | shift, "", "Insert", 0, true, false, true},
        {"Shift+keypad 0 with NumLock", SDL_SCANCODE_KP_0, SDLK_KP_0, num | shift, "", "Numpad0", 0, false, false,
         true},
        {"left Alt+c", SDL_SCANCODE_C, SDLK_c, alt, "c", "KeyC", U'c', false, true, false, true},
        {"the right Alt with c", SDL_SCANCODE_C, SDLK_c, KMOD_RALT, "c", "KeyC", U'c', false, true},
        {"Ctrl+minus", SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, "-", "Minus", U'-', true, false},
        {"Ctrl+equal", SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, "=", "Equal", U'=', true, false},
        {"Ctrl+Shift+equal, the plus", SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl | shift, "+", "Equal", U'+', true, false,
         true},
        {"Ctrl+Shift+minus, the underscore", SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl | shift, "", "Minus", U'_', true,
         false, true},
        {"Ctrl+plus on a German layout", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, ctrl, "+", "BracketRight", U'+', true,
         false},
        {"Ctrl+minus on a German layout", SDL_SCANCODE_SLASH, SDLK_MINUS, ctrl, "-", "Slash", U'-', true, false},
        {"Ctrl+keypad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, ctrl | num, "-", "NumpadSubtract", U'-', true,
         false},
        {"Ctrl+keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, ctrl | num, "+", "NumpadAdd", U'+', true, false},
        {"minus", SDL_SCANCODE_MINUS, SDLK_MINUS, 0, "-", "Minus", U'-', false, false},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every row that differs.
    for (const SamePress& c : cases) {
        // The window's keys are the reference, and the page's are checked against them.
        const auto window = windowKeys(c.scancode, c.keycode, c.mod, c.text);
        EXPECT_EQ(show(pageKeys(c.code, c.character, c.ctrl, c.alt, c.shift, c.leftAltAlone)), show(window)) << c.what;
    }
}

} // namespace
} // namespace sprite
