/*
 * Turns UTF-8 into one code page 437 byte per character. textInCodePage437 drives the loop:
 * decodeUtf8 takes one sequence and moves the shared index past it, then cp437FromCodePoint looks
 * the result up. Failure at either step becomes a single '?', so callers get text back and no
 * error.
 */
#include "console/code_page_437.h"

#include <cstddef>

namespace sprite {

// The caller must ensure i < text.size(), as the lead byte is read unchecked. Even on failure i
// moves on by at least one byte, which is what ends the caller's loop.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i++);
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
    // The bytes E2 82 AC start with length 2 and value 0x02, then give 0x82 and finally 0x20AC.
    for (int k = 0; k < length; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return std::nullopt; // the next byte starts a sequence of its own
        }
        codePoint = (codePoint << 6) | (byte(i++) & 0x3F);
    }
    // Indexed by the number of continuation bytes. C0 80 decodes to 0, below the 0x80 a two-byte
    // form must reach, so such overlong forms are refused along with surrogates.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return codePoint;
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
    for (std::size_t code = 0x80; code < kCp437ToUnicode.size(); ++code) {
        if (kCp437ToUnicode[code] == codePoint) {
            return static_cast<unsigned char>(code);
        }
    }
    return std::nullopt;
}

std::string textInCodePage437(std::string_view utf8)
{
    std::string text;
    text.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto codePoint = decodeUtf8(utf8, i);
        // Control codes such as line feed go through unchanged and skip the lookup.
        if (codePoint && *codePoint < 32)
            text.push_back(static_cast<char>(*codePoint));
        else if (const auto code = codePoint ? cp437FromCodePoint(*codePoint) : std::nullopt)
            text.push_back(static_cast<char>(*code));
        else
            text.push_back('?');
    }
    return text;
}

} // namespace sprite
