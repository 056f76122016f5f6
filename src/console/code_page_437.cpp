#include "console/code_page_437.h"

#include <cstddef>

namespace sprite {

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
    for (std::size_t code = 0x80; code < kCp437ToUnicode.size(); ++code) {
        if (kCp437ToUnicode[code] == codePoint) {
            return static_cast<unsigned char>(code);
        }
    }
    return std::nullopt;
}

} // namespace sprite
