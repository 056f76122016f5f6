#include "console/sdl/key_mapping.h"

#include <array>
#include <cstddef>

namespace sprite {
namespace {

// A key without a character: its PC scan code alone and with Ctrl.
struct ScanKey {
    SDL_Scancode scancode;
    unsigned char plain;
    unsigned char withCtrl;
};

constexpr std::array<ScanKey, 22> kScanKeys{{
    {SDL_SCANCODE_UP, keys::Up, 141},
    {SDL_SCANCODE_DOWN, keys::Down, 145},
    {SDL_SCANCODE_LEFT, keys::Left, keys::CtrlLeft},
    {SDL_SCANCODE_RIGHT, keys::Right, keys::CtrlRight},
    {SDL_SCANCODE_HOME, keys::Home, 119},
    {SDL_SCANCODE_END, keys::End, keys::CtrlEnd},
    {SDL_SCANCODE_PAGEUP, keys::PageUp, 132},
    {SDL_SCANCODE_PAGEDOWN, keys::PageDown, 118},
    {SDL_SCANCODE_INSERT, keys::Insert, 146},
    {SDL_SCANCODE_DELETE, keys::Delete, 147},
    {SDL_SCANCODE_F1, keys::F1, 94},
    {SDL_SCANCODE_F2, keys::F2, 95},
    {SDL_SCANCODE_F3, keys::F3, 96},
    {SDL_SCANCODE_F4, keys::F4, 97},
    {SDL_SCANCODE_F5, keys::F5, 98},
    {SDL_SCANCODE_F6, keys::F6, 99},
    {SDL_SCANCODE_F7, keys::F7, 100},
    {SDL_SCANCODE_F8, keys::F8, 101},
    {SDL_SCANCODE_F9, keys::F9, 102},
    {SDL_SCANCODE_F10, keys::F10, 103},
    {SDL_SCANCODE_F11, keys::F11, 137},
    {SDL_SCANCODE_F12, keys::F12, 138},
}};

// The keypad without NumLock works as the cursor block; with NumLock its keys type
// digits, which arrive as text.
constexpr std::array<ScanKey, 11> kKeypadKeys{{
    {SDL_SCANCODE_KP_8, keys::Up, 141},
    {SDL_SCANCODE_KP_2, keys::Down, 145},
    {SDL_SCANCODE_KP_4, keys::Left, keys::CtrlLeft},
    {SDL_SCANCODE_KP_6, keys::Right, keys::CtrlRight},
    {SDL_SCANCODE_KP_7, keys::Home, 119},
    {SDL_SCANCODE_KP_1, keys::End, keys::CtrlEnd},
    {SDL_SCANCODE_KP_9, keys::PageUp, 132},
    {SDL_SCANCODE_KP_3, keys::PageDown, 118},
    {SDL_SCANCODE_KP_0, keys::Insert, 146},
    {SDL_SCANCODE_KP_PERIOD, keys::Delete, 147},
    {SDL_SCANCODE_KP_5, keys::Centre, 143},
}};

// Keys with a character code of their own that SDL sends no text for.
struct CharKey {
    SDL_Scancode scancode;
    unsigned char plain;
    unsigned char withCtrl;
};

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

// Unicode code points of code page 437 from 128 to 255.
constexpr std::array<char16_t, 128> kCp437High{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Decodes one UTF-8 sequence at text[i], advancing i; nullopt for a malformed one.
std::optional<char32_t> decodeUtf8(const unsigned char* text, std::size_t& i)
{
    const unsigned char lead = text[i++];
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t codePoint = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        codePoint = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < length; ++k) {
        if ((text[i] & 0xC0) != 0x80) {
            return std::nullopt; // the next byte starts a sequence of its own
        }
        codePoint = (codePoint << 6) | (text[i++] & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return codePoint;
}

} // namespace

std::optional<MappedKeyDown> mapKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod)
{
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0 && !alt;

    if (const ScanKey* key = find(kScanKeys, scancode)) {
        return MappedKeyDown{keys::extended(ctrl ? key->withCtrl : key->plain)};
    }
    if (const ScanKey* key = find(kKeypadKeys, scancode)) {
        // Shift with NumLock gives the cursor functions, as on a PC.
        const bool digits = ((mod & KMOD_NUM) != 0) != ((mod & KMOD_SHIFT) != 0);
        if (digits) {
            return std::nullopt;
        }
        return MappedKeyDown{keys::extended(ctrl ? key->withCtrl : key->plain), true};
    }
    if (const CharKey* key = find(kCharKeys, scancode)) {
        return MappedKeyDown{keys::character(ctrl ? key->withCtrl : key->plain)};
    }
    if (!ctrl) {
        return std::nullopt;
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

std::optional<unsigned char> cp437FromCodePoint(char32_t codePoint)
{
    if (codePoint >= 32 && codePoint <= 126) {
        return static_cast<unsigned char>(codePoint);
    }
    // Letters that look the same as a code page 437 character under another name.
    if (codePoint == 0x03B2) {
        return 0xE1; // Greek beta, drawn as the sharp s
    }
    if (codePoint == 0x03BC) {
        return 0xE6; // Greek mu, the same glyph as the micro sign
    }
    for (std::size_t k = 0; k < kCp437High.size(); ++k) {
        if (kCp437High[k] == codePoint) {
            return static_cast<unsigned char>(0x80 + k);
        }
    }
    return std::nullopt;
}

std::vector<KeyString> mapTextInput(const char* utf8)
{
    std::vector<KeyString> result;
    const auto* text = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t i = 0;
    while (text[i] != 0) {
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
    return (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0 &&
           (mod & KMOD_CTRL) == 0;
}

} // namespace sprite
