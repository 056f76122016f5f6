#include "console/web/key_mapping.h"

#include "console/code_page_437.h"

#include <array>

namespace sprite {
namespace {

// A key by its physical name, its code alone and with Ctrl.
struct NamedKey {
    std::string_view code;
    unsigned char plain;
    unsigned char withCtrl;
};

// A key without a character by its physical name: its PC scan code alone, with Ctrl, with
// the left Alt key and with Shift.
struct ScanKey {
    std::string_view code;
    unsigned char plain;
    unsigned char withCtrl;
    unsigned char withAlt;
    // Only Insert and Delete have Shift codes of their own, as in the window.
    unsigned char withShift = plain;
};

constexpr std::array<ScanKey, 22> kScanKeys{{
    {"ArrowUp", keys::Up, keys::CtrlUp, keys::AltUp},
    {"ArrowDown", keys::Down, keys::CtrlDown, keys::AltDown},
    {"ArrowLeft", keys::Left, keys::CtrlLeft, keys::AltLeft},
    {"ArrowRight", keys::Right, keys::CtrlRight, keys::AltRight},
    {"Home", keys::Home, 119, 151},
    {"End", keys::End, keys::CtrlEnd, 159},
    {"PageUp", keys::PageUp, 132, keys::AltPageUp},
    {"PageDown", keys::PageDown, 118, keys::AltPageDown},
    {"Insert", keys::Insert, keys::CtrlInsert, 162, keys::ShiftInsert},
    {"Delete", keys::Delete, keys::CtrlDelete, 163, keys::ShiftDelete},
    {"F1", keys::F1, 94, 104},
    {"F2", keys::F2, 95, 105},
    {"F3", keys::F3, 96, 106},
    {"F4", keys::F4, 97, 107},
    {"F5", keys::F5, 98, 108},
    {"F6", keys::F6, 99, 109},
    {"F7", keys::F7, 100, 110},
    {"F8", keys::F8, 101, 111},
    {"F9", keys::F9, 102, 112},
    {"F10", keys::F10, 103, 113},
    {"F11", keys::F11, 137, 139},
    {"F12", keys::F12, 138, 140},
}};

// The keypad's keys type digits with NumLock, which arrive as characters; without it they
// work as the cursor block. Alt leaves them alone, since a PC keeps Alt with the keypad
// for typing a character by its number.
constexpr std::array<NamedKey, 11> kKeypadKeys{{
    {"Numpad8", keys::Up, keys::CtrlUp},
    {"Numpad2", keys::Down, keys::CtrlDown},
    {"Numpad4", keys::Left, keys::CtrlLeft},
    {"Numpad6", keys::Right, keys::CtrlRight},
    {"Numpad7", keys::Home, 119},
    {"Numpad1", keys::End, keys::CtrlEnd},
    {"Numpad9", keys::PageUp, 132},
    {"Numpad3", keys::PageDown, 118},
    {"Numpad0", keys::Insert, 146},
    {"NumpadDecimal", keys::Delete, keys::CtrlDelete},
    {"Numpad5", keys::Centre, 143},
}};

// Keys with a character code of their own that the page reports by name.
constexpr std::array<NamedKey, 5> kCharKeys{{
    {"Enter", keys::Enter, keys::LineFeed},
    {"NumpadEnter", keys::Enter, keys::LineFeed},
    {"Escape", keys::Esc, keys::Esc},
    {"Backspace", keys::Backspace, keys::Backspace},
    {"Tab", keys::Tab, keys::Tab},
}};

template <typename Table>
const typename Table::value_type* find(const Table& table, std::string_view code)
{
    for (const auto& entry : table) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

// A letter with a modifier that gives it a PC code of its own, as the layout types it.
struct LetterKey {
    char32_t letter;
    unsigned char scanCode;
};

// The left Alt key alone with these letters gives the PC's Alt+letter codes.
constexpr std::array<LetterKey, 3> kAltLetters{{
    {U'h', keys::AltH},
    {U'v', keys::AltV},
    {U'c', keys::AltC},
}};

// Ctrl+Shift with these letters, which a PC cannot tell from Ctrl alone, has codes of its
// own.
constexpr std::array<LetterKey, 3> kCtrlShiftLetters{{
    {U'z', keys::CtrlShiftZ},
    {U'r', keys::CtrlShiftR},
    {U'e', keys::CtrlShiftE},
}};

std::optional<unsigned char> letterCodeOf(const std::array<LetterKey, 3>& table, char32_t character)
{
    const char32_t lower = character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
    for (const LetterKey& letter : table) {
        if (letter.letter == lower)
            return letter.scanCode;
    }
    return std::nullopt;
}

// Ctrl with minus, equal or plus zooms the grid, as Ctrl with the keypad's minus and plus
// does on a PC: by the character typed, so on any layout and with Shift where the layout
// needs it, the keypad's keys included.
std::optional<unsigned char> zoomCodeOf(char32_t character)
{
    switch (character) {
    case U'-': return keys::CtrlKeypadMinus;
    case U'=':
    case U'+': return keys::CtrlKeypadPlus;
    default: return std::nullopt;
    }
}

// Ctrl with a character that has a control code; letters as the layout types them.
std::optional<unsigned char> controlCodeOf(char32_t character)
{
    if (character >= 'a' && character <= 'z') {
        return static_cast<unsigned char>(character - 'a' + 1);
    }
    if (character >= 'A' && character <= 'Z') {
        return static_cast<unsigned char>(character - 'A' + 1);
    }
    switch (character) {
    case '[': return keys::Esc;
    case '\\': return keys::CtrlBackslash;
    case ']': return keys::CtrlRightBracket;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<KeyString> mapBrowserKey(const BrowserKey& key)
{
    const bool ctrl = key.ctrl && !key.alt;

    if (const ScanKey* scan = find(kScanKeys, key.code)) {
        return keys::extended(key.leftAltAlone ? scan->withAlt
                              : ctrl           ? scan->withCtrl
                              : key.shift      ? scan->withShift
                                               : scan->plain);
    }
    // A keypad key that types a digit is a character; one that does not is a cursor key.
    if (const NamedKey* keypad = find(kKeypadKeys, key.code); keypad && key.character == 0) {
        return keys::extended(ctrl ? keypad->withCtrl : keypad->plain);
    }
    if (const NamedKey* named = find(kCharKeys, key.code)) {
        return keys::character(ctrl ? named->withCtrl : named->plain);
    }
    if (key.leftAltAlone) {
        if (const auto code = letterCodeOf(kAltLetters, key.character))
            return keys::extended(*code);
    }
    if (ctrl) {
        if (key.shift) {
            if (const auto code = letterCodeOf(kCtrlShiftLetters, key.character))
                return keys::extended(*code);
        }
        if (const auto code = zoomCodeOf(key.character))
            return keys::extended(*code);
        if (key.code == "Pause" || key.code == "ScrollLock") {
            return keys::extended(keys::CtrlBreak);
        }
        if (key.code == "Space") {
            return keys::character(' ');
        }
        if (const auto code = controlCodeOf(key.character)) {
            return keys::character(*code);
        }
        return std::nullopt;
    }
    if (key.character != 0) {
        if (const auto code = cp437FromCodePoint(key.character)) {
            return keys::character(*code);
        }
    }
    return std::nullopt;
}

} // namespace sprite
