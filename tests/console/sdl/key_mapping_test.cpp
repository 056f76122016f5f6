/*
 * Table-driven checks of how SDL key presses and typed text become key codes. A press can reach
 * the program twice, once as a key-down event and again as text, so the tables for mapKeyDown pin
 * down which keys give a code at once and which give nothing because their character arrives
 * through mapTextInput. Expected and actual results both go through show, which turns them into
 * strings of byte values, so a failure prints readable codes. The remaining tests sweep the code
 * page table for gaps and duplicates and check which presses toggle full screen. The tests share
 * no changing state and can run in any order.
 */
#include "console/sdl/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite {
namespace {

// Writes the key and both flags into one string, so a single string comparison covers the whole
// result. A key of the one byte 32 with textMayFollow set reads "32 (text may follow)", and a
// wrong flag fails a row just as a wrong code does.
std::string show(const std::optional<MappedKeyDown>& mapped)
{
    // Must come before the first use of mapped->, since reading through an empty optional is
    // undefined. The word cannot be mistaken for a mapped key, whose text is built from numbers
    // and the bracketed flags.
    if (!mapped) {
        return "nothing";
    }
    std::string text;
    for (const char c : mapped->key) {
        // The cast matters where char is signed: byte 132 would otherwise print as -124. The space
        // keeps bytes apart, so 1 followed by 15 does not read like 11 followed by 5.
        text += std::to_string(static_cast<unsigned char>(c)) + " ";
    }
    // The parentheses around each choice are needed because + binds tighter than ?:.
    return text + (mapped->textMayFollow ? "(text may follow)" : "") +
           (mapped->takesFollowingText ? "(takes the text)" : "");
}

// Overload for text input, where one call can yield several keys. An empty list gives an empty
// string.
std::string show(const std::vector<KeyString>& keys)
{
    std::string text;
    for (const KeyString& key : keys) {
        // The brackets mark where one key ends and the next begins, so the keys 97 and 98 read
        // "[97][98]" and a missing or extra key shows up as a missing or extra pair.
        text += "[";
        for (const char c : key) {
            text += std::to_string(static_cast<unsigned char>(c));
        }
        text += "]";
    }
    return text;
}

// Expected both for keys whose character comes later as text, such as "s", and for presses that
// mean nothing here, such as Shift alone. mapKeyDown gives the same empty result for the two.
const std::optional<MappedKeyDown> kNothing;
// Expected result for a key without a character code. In the table below textMayFollow is true
// just for keypad keys, whose press may bring a digit or a point as text too; the cursor block and
// the function keys leave it false.
std::optional<MappedKeyDown> ext(unsigned char scan, bool textMayFollow = false)
{
    return MappedKeyDown{keys::extended(scan), textMayFollow};
}
// Counterpart of ext for keys that have a character code, such as 13 for Enter. Ctrl+Space is the
// one row that sets textMayFollow here, since a space may still come as text after the code 32.
std::optional<MappedKeyDown> chr(unsigned char code, bool textMayFollow = false)
{
    return MappedKeyDown{keys::character(code), textMayFollow};
}
// A key code that stands for the whole press, whatever text the host types for it.
std::optional<MappedKeyDown> extTakingText(unsigned char scan)
{
    // The flags are given in the order textMayFollow, takesFollowingText, so swapping them would
    // still compile but expect something else. No row sets both.
    return MappedKeyDown{keys::extended(scan), false, true};
}

// One row of the key-down table. The rows are filled by position, so a new field has to go at the
// end or every row must change with it.
struct KeyDownCase {
    const char* what;
    // The physical position of the key, independent of the keyboard layout. It is kept apart from
    // the keycode so that a row can describe a layout where the two disagree.
    SDL_Scancode scancode;
    // What the layout puts on that key. Letters with Ctrl follow this and not the position: on a
    // German layout the key at the position of Z carries y, and Ctrl with it must give 25, as y is
    // the 25th letter.
    SDL_Keycode keycode;
    // Left and right modifiers are separate bits, and the difference counts for Alt: the left one
    // with H gives code 35, while the right one, being AltGr on many layouts, must leave H to its
    // text.
    Uint16 mod;
    std::optional<MappedKeyDown> expected;
};

// The rows fix the precedence of modifiers as well as the codes. Ctrl and Alt each win over Shift,
// so Ctrl+Shift+Insert is 146 like Ctrl+Insert, though Shift+Insert alone is 210. Ctrl and Alt
// together count as neither, because AltGr may be reported that way: Left falls back to its plain
// 75 and C gives nothing.
TEST(KeyMapping, KeyDownGivesCodesOnlyForKeysWithoutText)
{
    // Constant expressions, because combinations such as ctrl | KMOD_LALT have a wider type than
    // Uint16, and the braces of a row accept that narrowing only for constants that fit.
    constexpr Uint16 ctrl = KMOD_LCTRL;
    // NumLock decides just the keypad rows, where Shift reverses it: keypad 8 gives nothing with
    // NumLock, yet gives 72 again with NumLock and Shift, while Shift with the keypad point and no
    // NumLock is left to its text.
    constexpr Uint16 num = KMOD_NUM;
    // Rows named "differs from" guard pairs that would otherwise fall together. Ctrl+Z is 26 but
    // Ctrl+Shift+Z is the extended 44, whereas Ctrl+Shift+Y stays 25 like Ctrl+Y. For plus and
    // minus the keycode and Shift decide together: Shift with the equal key makes a plus and gives
    // 144, but Shift with a German plus key makes a star and gives nothing.
    const KeyDownCase cases[] = {
        // The cursor block and the function keys.
        {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, ext(72)},
        {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, ext(80)},
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, ext(75)},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, ext(77)},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, ext(71)},
        {"End", SDL_SCANCODE_END, SDLK_END, 0, ext(79)},
        {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, ext(73)},
        {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, ext(82)},
        {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, ext(83)},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, ext(59)},
        {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, ext(68)},
        {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, ext(133)},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, ext(134)},
        {"Shift+Up is Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, ext(72)},
        {"NumLock leaves the cursor block alone", SDL_SCANCODE_LEFT, SDLK_LEFT, num, ext(75)},

        // The keypad: the cursor functions without NumLock, text with it.
        {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, ext(72, true)},
        {"keypad 2", SDL_SCANCODE_KP_2, SDLK_KP_2, 0, ext(80, true)},
        {"keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, ext(75, true)},
        {"keypad 6", SDL_SCANCODE_KP_6, SDLK_KP_6, 0, ext(77, true)},
        {"keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, ext(71, true)},
        {"keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, 0, ext(79, true)},
        {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, 0, ext(73, true)},
        {"keypad 3", SDL_SCANCODE_KP_3, SDLK_KP_3, 0, ext(81, true)},
        {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, ext(82, true)},
        {"keypad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, ext(83, true)},
        {"keypad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, ext(76, true)},
        {"keypad 8 with NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, num, kNothing},
        {"keypad 5 with NumLock", SDL_SCANCODE_KP_5, SDLK_KP_5, num, kNothing},
        {"keypad . with NumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, num, kNothing},
        {"Shift+keypad 8 with NumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, num | KMOD_RSHIFT, ext(72, true)},
        {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, kNothing},
        {"Ctrl+keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, ctrl, ext(115, true)},

        // Keys with a character code but no text.
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, chr(13)},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, num, chr(13)},
        {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, chr(27)},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, chr(8)},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, chr(9)},
        {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, chr(9)},

        // Keys whose character comes as text.
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, kNothing},
        {"s", SDL_SCANCODE_S, SDLK_s, 0, kNothing},
        {"Shift+s", SDL_SCANCODE_S, SDLK_s, KMOD_LSHIFT, kNothing},
        {"]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0, kNothing},
        {"AltGr+9 (German ])", SDL_SCANCODE_9, SDLK_9, KMOD_RALT, kNothing},
        {"AltGr+9 reported as Ctrl+Alt", SDL_SCANCODE_9, SDLK_9, KMOD_LCTRL | KMOD_RALT, kNothing},
        {"AltGr+8 reported as Ctrl+Alt (German [)", SDL_SCANCODE_8, SDLK_8, KMOD_LCTRL | KMOD_RALT, kNothing},
        {"AltGr+q reported as Ctrl+Alt (German @)", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, kNothing},
        {"1", SDL_SCANCODE_1, SDLK_1, 0, kNothing},
        {"Ctrl+1 (its text comes through)", SDL_SCANCODE_1, SDLK_1, ctrl, kNothing},

        // Modifiers alone.
        {"Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, kNothing},
        {"Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, kNothing},
        {"Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, kNothing},
        {"AltGr", SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE, kNothing},
        {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, 0, kNothing},
        {"Pause alone", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, kNothing},

        // Ctrl combinations.
        {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl, ext(115)},
        {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, ext(116)},
        {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, ctrl, ext(117)},
        {"Ctrl+Shift+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl | KMOD_LSHIFT, ext(115)},
        {"Ctrl+Alt+Left is Left", SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl | KMOD_LALT, ext(75)},
        {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, ctrl, chr(1)},
        {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, ctrl, chr(3)},
        {"Ctrl+Shift+K", SDL_SCANCODE_K, SDLK_k, ctrl | KMOD_LSHIFT, chr(11)},
        {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, ctrl, chr(26)},
        {"Ctrl+Y on a German layout (the key of Z)", SDL_SCANCODE_Z, SDLK_y, ctrl, chr(25)},
        {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, ctrl, chr(27)},
        {"Ctrl+\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, ctrl, chr(28)},
        {"Ctrl+]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, ctrl, chr(29)},
        {"Ctrl+Enter is line feed", SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl, chr(10)},
        {"Ctrl+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, ctrl, chr(32, true)},
        {"Ctrl+Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl, ext(0)},
        {"Ctrl+ScrollLock is Break too", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, ctrl, ext(0)},
        {"Ctrl+Alt+C gives nothing", SDL_SCANCODE_C, SDLK_c, ctrl | KMOD_LALT, kNothing},
        {"Ctrl+Alt+Break gives nothing", SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl | KMOD_RALT, kNothing},

        // The editor's added keys, which no key gives without Ctrl or the left Alt.
        {"Ctrl+Shift+Z differs from Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, ctrl | KMOD_RSHIFT, ext(44)},
        {"Ctrl+Shift+Z on a German layout (the key of Y)", SDL_SCANCODE_Y, SDLK_z, ctrl | KMOD_LSHIFT, ext(44)},
        {"Ctrl+Shift+Y is Ctrl+Y", SDL_SCANCODE_Y, SDLK_y, ctrl | KMOD_LSHIFT, chr(25)},
        {"Ctrl+F", SDL_SCANCODE_F, SDLK_f, ctrl, chr(6)},
        {"Ctrl+Up", SDL_SCANCODE_UP, SDLK_UP, ctrl, ext(141)},
        {"Ctrl+Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_RCTRL, ext(145)},
        {"Alt+H", SDL_SCANCODE_H, SDLK_h, KMOD_LALT, extTakingText(35)},
        {"Alt+Shift+V", SDL_SCANCODE_V, SDLK_v, KMOD_LALT | KMOD_LSHIFT, extTakingText(47)},
        {"Alt+G is no command", SDL_SCANCODE_G, SDLK_g, KMOD_LALT, kNothing},
        {"the right Alt with H types its text", SDL_SCANCODE_H, SDLK_h, KMOD_RALT, kNothing},
        {"AltGr+V reported as both Alts", SDL_SCANCODE_V, SDLK_v, KMOD_LALT | KMOD_RALT, kNothing},
        {"AltGr+H reported as the mode key", SDL_SCANCODE_H, SDLK_h, KMOD_LALT | KMOD_MODE, kNothing},
        {"Ctrl+Alt+H gives nothing", SDL_SCANCODE_H, SDLK_h, ctrl | KMOD_LALT, kNothing},

        // The keys of a set of sprites (PgUp, PgDn and Ins are above).
        {"F2", SDL_SCANCODE_F2, SDLK_F2, 0, ext(60)},
        {"Ctrl+D", SDL_SCANCODE_D, SDLK_d, ctrl, chr(4)},
        {"Ctrl+P", SDL_SCANCODE_P, SDLK_p, KMOD_RCTRL, chr(16)},
        {"Ctrl+Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, ctrl, ext(147)},
        {"Alt+PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LALT, ext(161)},
        {"Alt+PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LALT, ext(153)},
        {"Alt+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LALT, ext(157)},
        {"Alt+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LALT, ext(155)},
        {"Alt+Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LALT, ext(160)},
        {"Alt+Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT, ext(152)},

        // The keys of the mark, the shapes, copy and paste, the colour swap and the zoom.
        {"Ctrl+B", SDL_SCANCODE_B, SDLK_b, ctrl, chr(2)},
        {"Ctrl+L", SDL_SCANCODE_L, SDLK_l, ctrl, chr(12)},
        {"Ctrl+R", SDL_SCANCODE_R, SDLK_r, KMOD_RCTRL, chr(18)},
        {"Ctrl+E", SDL_SCANCODE_E, SDLK_e, ctrl, chr(5)},
        {"Ctrl+Shift+R differs from Ctrl+R", SDL_SCANCODE_R, SDLK_r, ctrl | KMOD_LSHIFT, ext(19)},
        {"Ctrl+Shift+E differs from Ctrl+E", SDL_SCANCODE_E, SDLK_e, KMOD_RCTRL | KMOD_RSHIFT, ext(18)},
        {"Ctrl+Shift+R on a layout with R elsewhere", SDL_SCANCODE_O, SDLK_r, ctrl | KMOD_LSHIFT, ext(19)},
        {"Ctrl+Shift+B is Ctrl+B", SDL_SCANCODE_B, SDLK_b, ctrl | KMOD_LSHIFT, chr(2)},
        {"Ctrl+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, ctrl, ext(146)},
        {"Shift+Insert differs from Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LSHIFT, ext(210)},
        {"Shift+Delete differs from Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_RSHIFT, ext(211)},
        {"Ctrl+Shift+Insert is Ctrl+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, ctrl | KMOD_LSHIFT, ext(146)},
        {"Alt+Shift+Delete is Alt+Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LALT | KMOD_LSHIFT, ext(163)},
        {"Shift+Home is Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LSHIFT, ext(71)},
        {"Shift+keypad 0 with NumLock is Insert", SDL_SCANCODE_KP_0, SDLK_KP_0, num | KMOD_LSHIFT, ext(82, true)},
        {"Shift+keypad . without NumLock types its text", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_LSHIFT,
         kNothing},
        {"Alt+C", SDL_SCANCODE_C, SDLK_c, KMOD_LALT, extTakingText(46)},
        {"the right Alt with C types its text", SDL_SCANCODE_C, SDLK_c, KMOD_RALT, kNothing},
        {"Ctrl+minus", SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, extTakingText(142)},
        {"Ctrl+equal", SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, extTakingText(144)},
        {"Ctrl+Shift+equal, the plus", SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl | KMOD_LSHIFT, extTakingText(144)},
        {"Ctrl+Shift+minus, the underscore", SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl | KMOD_LSHIFT, kNothing},
        {"Ctrl+plus on a German layout", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, ctrl, extTakingText(144)},
        {"Ctrl+Shift+plus on a German layout, the star", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, ctrl | KMOD_LSHIFT,
         kNothing},
        {"Ctrl+minus on a German layout", SDL_SCANCODE_SLASH, SDLK_MINUS, ctrl, extTakingText(142)},
        {"Ctrl+keypad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, ctrl | num, extTakingText(142)},
        {"Ctrl+keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_RCTRL, extTakingText(144)},
        {"Ctrl+Shift+keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, ctrl | KMOD_LSHIFT, extTakingText(144)},
        {"minus alone types its text", SDL_SCANCODE_MINUS, SDLK_MINUS, 0, kNothing},
        {"AltGr+minus reported as Ctrl+Alt types its text", SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl | KMOD_RALT, kNothing},

        // The left Alt key gives the PC's Alt codes to the rest of the cursor block and the
        // function keys too; AltGr and the keypad leave a key as it is without Alt.
        {"Alt+Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LALT, ext(151)},
        {"Alt+End", SDL_SCANCODE_END, SDLK_END, KMOD_LALT, ext(159)},
        {"Alt+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LALT, ext(162)},
        {"Alt+Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LALT, ext(163)},
        {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, ext(104)},
        {"Alt+F2", SDL_SCANCODE_F2, SDLK_F2, KMOD_LALT, ext(105)},
        {"Alt+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, ext(113)},
        {"Alt+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, ext(140)},
        {"Alt+Shift+Right is Alt+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LALT | KMOD_LSHIFT, ext(157)},
        {"Alt with NumLock on", SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT | num, ext(152)},
        {"the right Alt with Right is Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RALT, ext(77)},
        {"AltGr+PgDn reported as both Alts is PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LALT | KMOD_RALT,
         ext(81)},
        {"AltGr+Left reported as the mode key is Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LALT | KMOD_MODE, ext(75)},
        {"Alt+keypad 4 is Left", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LALT, ext(75, true)},
        {"Alt+keypad 3 is PgDn", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_LALT, ext(81, true)},
        {"Alt+keypad 4 with NumLock types its digit", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_LALT | num, kNothing},
    };
    for (const KeyDownCase& c : cases) {
        const auto actual = mapKeyDown(c.scancode, c.keycode, c.mod);
        // EXPECT_EQ lets the loop go on after a failure, so one run reports every wrong row, each
        // by its name.
        EXPECT_EQ(show(actual), show(c.expected)) << c.what;
    }
}

// Each UTF-8 character turns into one key with its code page 437 byte, or into none. For example
// C3 A4 decodes to 0xC0 + 0x24 = 0xE4, the German a umlaut, which is code 132.
TEST(KeyMapping, TextInputBecomesCodePage437)
{
    struct TextCase {
        const char* what;
        // Some literals are split in two on purpose. A hex escape takes in every hex digit after
        // it, so an "a" or "b" written straight after one would become part of the escape instead
        // of a character of its own.
        const char* utf8;
        // Characters that cannot be mapped leave no placeholder, so this list may be shorter than
        // the text: "a", the euro sign and "b" give two keys. The overlong pair C0 AF must give
        // none either, though a careless decoder would read it as a slash.
        std::vector<KeyString> expected;
    };
    // Takes an unsigned char so that rows can mix character literals with plain codes above 127.
    const auto k = [](unsigned char code) { return keys::character(code); };
    const TextCase cases[] = {
        {"ASCII", "s]{ ", {k('s'), k(']'), k('{'), k(' ')}},
        {"the printable ASCII ends", " ~", {k(32), k(126)}},
        {"German letters",
         "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84\xC3\x96\xC3\x9C",
         {k(132), k(148), k(129), k(225), k(142), k(153), k(154)}},
        {"e acute and the pound sign", "\xC3\xA9\xC2\xA3", {k(130), k(156)}},
        {"C cedilla, the first above 127", "\xC3\x87", {k(128)}},
        {"no-break space, the last", "\xC2\xA0", {k(255)}},
        {"box drawing and Greek", "\xE2\x95\xAC\xCE\xB1\xE2\x88\x9E", {k(206), k(224), k(236)}},
        {"Greek beta is drawn as sharp s", "\xCE\xB2", {k(225)}},
        {"the euro sign is not in the code page",
         "a\xE2\x82\xAC"
         "b",
         {k('a'), k('b')}},
        {"a character above the basic plane", "\xF0\x9F\x98\x80", {}},
        {"delete", "\x7F", {}},
        {"a cut sequence is skipped, the next character kept",
         "\xC3"
         "a",
         {k('a')}},
        {"a stray continuation byte", "\x80x", {k('x')}},
        {"an overlong encoding", "\xC0\xAF", {}},
        {"empty", "", {}},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(show(mapTextInput(c.utf8)), show(c.expected)) << c.what;
    }
}

TEST(KeyMapping, EveryCodePageCharacterAboveAsciiHasOneCodePoint)
{
    // A mistyped table shows as a code that two code points share or that none reaches.
    std::vector<int> reached(256, 0);
    // Starts just past ASCII and ends above 0x25A0, the highest code point that the upper half of
    // code page 437 uses. A table entry beyond this bound would go uncounted and its code would
    // fail below as never reached.
    for (char32_t cp = 0x80; cp < 0x2600; ++cp) {
        if (cp == 0x03B2 || cp == 0x03BC) {
            // Counting these would break the rule of exactly one: Greek beta gives 225, the code
            // that sharp s already has, so 225 would be reached twice. Greek mu is the double of
            // the micro sign in the same way.
            continue; // the two look-alikes
        }
        // Most code points in this range have no code, and the result may be dereferenced only
        // when there is one.
        if (const auto code = cp437FromCodePoint(cp)) {
            ++reached[*code];
        }
    }
    for (int code = 128; code < 256; ++code) {
        // A count of 0 means that no code point gives this code, 2 or more that several share it.
        // Codes below 128 are not checked here.
        EXPECT_EQ(reached[static_cast<std::size_t>(code)], 1) << "code " << code;
    }
}

// Either Alt key works with either Enter key, and NumLock does not disturb it, but adding Ctrl
// rules it out. F11 needs no modifier and ignores Shift. mapKeyDown has a code for F11 as well,
// 133, so a caller that uses both functions has to settle which it asks first.
TEST(KeyMapping, AltEnterAndF11ToggleFullScreen)
{
    const struct {
        SDL_Keycode keycode;
        Uint16 mod;
        bool toggles;
    } cases[] = {
        {SDLK_RETURN, KMOD_LALT, true}, {SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM, true},
        {SDLK_RETURN, 0, false},        {SDLK_RETURN, KMOD_LCTRL | KMOD_LALT, false},
        {SDLK_a, KMOD_LALT, false},     {SDLK_F11, 0, true},
        {SDLK_F11, KMOD_LSHIFT, true},  {SDLK_F10, 0, false},
        {SDLK_F12, 0, false},
    };
    // These rows have no name, so the message prints the keycode and modifier bits to tell which
    // one failed.
    for (const auto& c : cases)
        EXPECT_EQ(isFullscreenToggle(c.keycode, c.mod), c.toggles) << "keycode " << c.keycode << ", mod " << c.mod;
}

} // namespace
} // namespace sprite
