#include "console/sdl/key_mapping.h"

#include "console/code_page_437.h"

#include <array>
#include <cstddef>

namespace sprite {
namespace {

// A key without a character: its PC scan code alone, with Ctrl, with the left Alt key and
// with Shift.
struct ScanKey {
    SDL_Scancode scancode;
    unsigned char plain;
    unsigned char withCtrl;
    unsigned char withAlt;
    // A PC gives Shift with these keys their plain code; only Insert and Delete have
    // codes of their own here.
    unsigned char withShift = plain;
};

constexpr std::array<ScanKey, 22> kScanKeys{{
    {SDL_SCANCODE_UP, keys::Up, keys::CtrlUp, keys::AltUp},
    {SDL_SCANCODE_DOWN, keys::Down, keys::CtrlDown, keys::AltDown},
    {SDL_SCANCODE_LEFT, keys::Left, keys::CtrlLeft, keys::AltLeft},
    {SDL_SCANCODE_RIGHT, keys::Right, keys::CtrlRight, keys::AltRight},
    {SDL_SCANCODE_HOME, keys::Home, 119, 151},
    {SDL_SCANCODE_END, keys::End, keys::CtrlEnd, 159},
    {SDL_SCANCODE_PAGEUP, keys::PageUp, 132, keys::AltPageUp},
    {SDL_SCANCODE_PAGEDOWN, keys::PageDown, 118, keys::AltPageDown},
    {SDL_SCANCODE_INSERT, keys::Insert, keys::CtrlInsert, 162, keys::ShiftInsert},
    {SDL_SCANCODE_DELETE, keys::Delete, keys::CtrlDelete, 163, keys::ShiftDelete},
    {SDL_SCANCODE_F1, keys::F1, 94, 104},
    {SDL_SCANCODE_F2, keys::F2, 95, 105},
    {SDL_SCANCODE_F3, keys::F3, 96, 106},
    {SDL_SCANCODE_F4, keys::F4, 97, 107},
    {SDL_SCANCODE_F5, keys::F5, 98, 108},
    {SDL_SCANCODE_F6, keys::F6, 99, 109},
    {SDL_SCANCODE_F7, keys::F7, 100, 110},
    {SDL_SCANCODE_F8, keys::F8, 101, 111},
    {SDL_SCANCODE_F9, keys::F9, 102, 112},
    {SDL_SCANCODE_F10, keys::F10, 103, 113},
    {SDL_SCANCODE_F11, keys::F11, 137, 139},
    {SDL_SCANCODE_F12, keys::F12, 138, 140},
}};

// The keypad without NumLock works as the cursor block; with NumLock its keys type
// digits, which arrive as text. It has no Alt codes: a PC takes Alt with the keypad's
// digits for typing a character by its number, so Alt leaves these keys as they are.
struct KeypadKey {
    SDL_Scancode scancode;
    unsigned char plain;
    unsigned char withCtrl;
};

constexpr std::array<KeypadKey, 11> kKeypadKeys{{
    {SDL_SCANCODE_KP_8, keys::Up, keys::CtrlUp},
    {SDL_SCANCODE_KP_2, keys::Down, keys::CtrlDown},
    {SDL_SCANCODE_KP_4, keys::Left, keys::CtrlLeft},
    {SDL_SCANCODE_KP_6, keys::Right, keys::CtrlRight},
    {SDL_SCANCODE_KP_7, keys::Home, 119},
    {SDL_SCANCODE_KP_1, keys::End, keys::CtrlEnd},
    {SDL_SCANCODE_KP_9, keys::PageUp, 132},
    {SDL_SCANCODE_KP_3, keys::PageDown, 118},
    {SDL_SCANCODE_KP_0, keys::Insert, 146},
    {SDL_SCANCODE_KP_PERIOD, keys::Delete, keys::CtrlDelete},
    {SDL_SCANCODE_KP_5, keys::Centre, 143},
}};

// Keys with a character code of their own that SDL sends no text for.
struct CharKey {
    SDL_Scancode scancode;
    unsigned char plain;
    unsigned char withCtrl;
};

// Esc, Backspace and Tab give the same code with Ctrl; only the two Enter keys change, to a line
// feed.
constexpr std::array<CharKey, 5> kCharKeys{{
    {SDL_SCANCODE_RETURN, keys::Enter, keys::LineFeed},
    {SDL_SCANCODE_KP_ENTER, keys::Enter, keys::LineFeed},
    {SDL_SCANCODE_ESCAPE, keys::Esc, keys::Esc},
    {SDL_SCANCODE_BACKSPACE, keys::Backspace, keys::Backspace},
    {SDL_SCANCODE_TAB, keys::Tab, keys::Tab},
}};

// Ctrl with a key whose character has a control code. Letters go by keycode, so the
// layout's letter counts.
std::optional<unsigned char> controlCodeOf(SDL_Keycode keycode)
{
    // SDL's letter keycodes run from 'a' to 'z' without gaps, so Ctrl+A gives 1, Ctrl+C gives 99 -
    // 97 + 1 = 3 and Ctrl+Z gives 26.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return static_cast<unsigned char>(keycode - SDLK_a + 1);
    }
    switch (keycode) {
    case SDLK_LEFTBRACKET: return keys::Esc;
    case SDLK_BACKSLASH: return keys::CtrlBackslash;
    case SDLK_RIGHTBRACKET: return keys::CtrlRightBracket;
    default: return std::nullopt;
    }
}

// A letter with a modifier that gives it a PC code of its own, by keycode as for Ctrl.
struct LetterKey {
    SDL_Keycode keycode;
    unsigned char scanCode;
};

// The left Alt key alone with these letters gives the PC's Alt+letter codes.
constexpr std::array<LetterKey, 3> kAltLetters{{
    {SDLK_h, keys::AltH},
    {SDLK_v, keys::AltV},
    {SDLK_c, keys::AltC},
}};

// Ctrl+Shift with these letters, which a PC cannot tell from Ctrl alone, has codes of its
// own.
constexpr std::array<LetterKey, 3> kCtrlShiftLetters{{
    {SDLK_z, keys::CtrlShiftZ},
    {SDLK_r, keys::CtrlShiftR},
    {SDLK_e, keys::CtrlShiftE},
}};

std::optional<unsigned char> letterCodeOf(const std::array<LetterKey, 3>& table, SDL_Keycode keycode)
{
    for (const LetterKey& letter : table) {
        if (letter.keycode == keycode)
            return letter.scanCode;
    }
    return std::nullopt;
}

// Ctrl with minus, equal or plus zooms the grid, as Ctrl with the keypad's minus and plus
// does on a PC. The keycode is the character of the key without Shift on the layout in
// use; with Shift, only the key of the equal sign counts, whose shifted character is the
// plus sign on the layouts that have both on one key (US, UK, French), so that Ctrl+plus
// zooms in there too. The minus and plus keys with Shift type other characters.
std::optional<unsigned char> zoomCodeOf(SDL_Scancode scancode, SDL_Keycode keycode, bool shift)
{
    if (scancode == SDL_SCANCODE_KP_MINUS)
        return keys::CtrlKeypadMinus;
    if (scancode == SDL_SCANCODE_KP_PLUS || keycode == SDLK_EQUALS)
        return keys::CtrlKeypadPlus;
    if (shift)
        return std::nullopt;
    if (keycode == SDLK_MINUS)
        return keys::CtrlKeypadMinus;
    if (keycode == SDLK_PLUS)
        return keys::CtrlKeypadPlus;
    return std::nullopt;
}

// Serves both entry types, as it needs only their scancode member. The pointer refers into the
// constant table, or is null when no row matches.
template <typename Table>
const typename Table::value_type* find(const Table& table, SDL_Scancode scancode)
{
    for (const auto& entry : table) {
        if (entry.scancode == scancode) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

std::optional<MappedKeyDown> mapKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod)
{
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0 && !alt;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    // The left Alt key, but not AltGr (the right Alt key, or the mode key, or either
    // reported together with Ctrl), which types characters on many layouts.
    const bool leftAltAlone = (mod & KMOD_LALT) != 0 && (mod & (KMOD_RALT | KMOD_CTRL | KMOD_MODE)) == 0;

    if (const ScanKey* key = find(kScanKeys, scancode)) {
        return MappedKeyDown{keys::extended(leftAltAlone ? key->withAlt
                                            : ctrl       ? key->withCtrl
                                            : shift      ? key->withShift
                                                         : key->plain)};
    }
    if (const KeypadKey* key = find(kKeypadKeys, scancode)) {
        // Shift with NumLock gives the cursor functions, as on a PC.
        const bool digits = ((mod & KMOD_NUM) != 0) != shift;
        if (digits) {
            return std::nullopt;
        }
        return MappedKeyDown{keys::extended(ctrl ? key->withCtrl : key->plain), true};
    }
    if (const CharKey* key = find(kCharKeys, scancode)) {
        return MappedKeyDown{keys::character(ctrl ? key->withCtrl : key->plain)};
    }
    if (leftAltAlone) {
        if (const auto code = letterCodeOf(kAltLetters, keycode))
            return MappedKeyDown{keys::extended(*code), false, true};
        return std::nullopt;
    }
    if (!ctrl) {
        return std::nullopt;
    }
    if (shift) {
        if (const auto code = letterCodeOf(kCtrlShiftLetters, keycode))
            return MappedKeyDown{keys::extended(*code)};
    }
    // X11 types the key's character as well, since Ctrl gives these characters no
    // control code.
    if (const auto code = zoomCodeOf(scancode, keycode, shift)) {
        return MappedKeyDown{keys::extended(*code), false, true};
    }
    if (scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_SCROLLLOCK) {
        return MappedKeyDown{keys::extended(keys::CtrlBreak)};
    }
    if (keycode == SDLK_SPACE) {
        return MappedKeyDown{keys::character(' '), true};
    }
    if (const auto code = controlCodeOf(keycode)) {
        return MappedKeyDown{keys::character(*code)};
    }
    return std::nullopt;
}

std::vector<KeyString> mapTextInput(const char* utf8)
{
    std::vector<KeyString> result;
    const std::string_view text(utf8);
    std::size_t i = 0;
    while (i < text.size()) {
        // Only decodeUtf8 moves i, so it has to advance on invalid bytes as well, or the loop
        // would never end.
        if (const auto codePoint = decodeUtf8(text, i)) {
            if (const auto code = cp437FromCodePoint(*codePoint)) {
                result.push_back(keys::character(*code));
            }
        }
    }
    return result;
}

bool isFullscreenToggle(SDL_Keycode keycode, Uint16 mod)
{
    // F11 is the desktop's usual full-screen key; no screen of the program takes it, so
    // it toggles whatever modifiers are held.
    if (keycode == SDLK_F11) {
        return true;
    }
    // Either Alt key counts, but not with Ctrl held, which is how some hosts report AltGr.
    return (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0;
}

} // namespace sprite
