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

// Keys without a character: their PC scan codes. The keypad's keys type digits with
// NumLock, which arrive as characters; without it they work as the cursor block.
constexpr std::array<NamedKey, 33> kScanKeys{{
    {"ArrowUp", keys::Up, 141},
    {"ArrowDown", keys::Down, 145},
    {"ArrowLeft", keys::Left, keys::CtrlLeft},
    {"ArrowRight", keys::Right, keys::CtrlRight},
    {"Home", keys::Home, 119},
    {"End", keys::End, keys::CtrlEnd},
    {"PageUp", keys::PageUp, 132},
    {"PageDown", keys::PageDown, 118},
    {"Insert", keys::Insert, 146},
    {"Delete", keys::Delete, 147},
    {"F1", keys::F1, 94},
    {"F2", keys::F2, 95},
    {"F3", keys::F3, 96},
    {"F4", keys::F4, 97},
    {"F5", keys::F5, 98},
    {"F6", keys::F6, 99},
    {"F7", keys::F7, 100},
    {"F8", keys::F8, 101},
    {"F9", keys::F9, 102},
    {"F10", keys::F10, 103},
    {"F11", keys::F11, 137},
    {"F12", keys::F12, 138},
    {"Numpad8", keys::Up, 141},
    {"Numpad2", keys::Down, 145},
    {"Numpad4", keys::Left, keys::CtrlLeft},
    {"Numpad6", keys::Right, keys::CtrlRight},
    {"Numpad7", keys::Home, 119},
    {"Numpad1", keys::End, keys::CtrlEnd},
    {"Numpad9", keys::PageUp, 132},
    {"Numpad3", keys::PageDown, 118},
    {"Numpad0", keys::Insert, 146},
    {"NumpadDecimal", keys::Delete, 147},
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
const NamedKey* find(const Table& table, std::string_view code)
{
    for (const NamedKey& entry : table) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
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

    // A keypad key that types a digit is a character; one that does not is a cursor key.
    const bool keypadCharacter = key.code.starts_with("Numpad") && key.character != 0;
    if (const NamedKey* named = find(kScanKeys, key.code); named && !keypadCharacter) {
        return keys::extended(ctrl ? named->withCtrl : named->plain);
    }
    if (const NamedKey* named = find(kCharKeys, key.code)) {
        return keys::character(ctrl ? named->withCtrl : named->plain);
    }
    if (key.leftAltAlone) {
        if (key.character == 'h' || key.character == 'H')
            return keys::extended(keys::AltH);
        if (key.character == 'v' || key.character == 'V')
            return keys::extended(keys::AltV);
    }
    if (ctrl) {
        if (key.shift && (key.character == 'z' || key.character == 'Z'))
            return keys::extended(keys::CtrlShiftZ);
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
