#include "console/message_quoting.h"

#include "console/code_page_437.h"

#include <optional>

namespace sprite {
namespace {

// The length of the valid UTF-8 sequence at the start of text, 0 if the first byte
// does not start one, and whether it is a control: C0, DEL or C1 (U+0080 to U+009F).
struct Sequence {
    std::size_t length = 0;
    bool control = false;
};

Sequence utf8SequenceAt(std::string_view text)
{
    std::size_t length = 0;
    const std::optional<char32_t> code = decodeUtf8(text, length);
    if (!code)
        return {};
    return {length, *code < 0x20 || *code == 0x7F || (*code >= 0x80 && *code <= 0x9F)};
}

// Characters that a shell reads specially anywhere in a word.
bool shellSpecial(char c)
{
    switch (c) {
    case ' ':
    case '!':
    case '"':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
#ifndef _WIN32
    // Windows' own separator: a path there would be quoted for nothing.
    case '\\':
#endif
    case '^':
    case '`':
    case '|':
    case '{':
    case '}': return true;
    default: return false;
    }
}

void appendEscape(std::string& out, unsigned char byte)
{
    switch (byte) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: break;
    }
    out += '\\';
    out += static_cast<char>('0' + ((byte >> 6) & 7));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

bool needsQuotes(std::string_view text)
{
    if (text.empty() || text.front() == '#' || text.front() == '~')
        return true;
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = utf8SequenceAt(text.substr(i));
        if (sequence.length == 0 || sequence.control || shellSpecial(text[i]))
            return true;
        i += sequence.length;
    }
    return false;
}

} // namespace

std::string quotedForMessage(std::string_view text, Quotes quotes)
{
    if (quotes == Quotes::IfNeeded && !needsQuotes(text))
        return std::string(text);

    // Plain runs go between single quotes, escapes between $' and '; a single quote
    // stands outside both, as \'.
    enum class Open { None, Plain, Escapes };
    Open open = Open::None;
    std::string out;
    const auto enter = [&](Open wanted) {
        if (open == wanted)
            return;
        if (open != Open::None)
            out += '\'';
        if (wanted == Open::Plain)
            out += '\'';
        else if (wanted == Open::Escapes)
            out += "$'";
        open = wanted;
    };
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = utf8SequenceAt(text.substr(i));
        const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
        if (sequence.length == 0 || sequence.control) {
            enter(Open::Escapes);
            for (std::size_t k = 0; k < length; ++k)
                appendEscape(out, static_cast<unsigned char>(text[i + k]));
        } else if (text[i] == '\'') {
            enter(Open::None);
            out += "\\'";
        } else {
            enter(Open::Plain);
            out.append(text.substr(i, length));
        }
        i += length;
    }
    if (out.empty())
        return "''";
    enter(Open::None);
    return out;
}

} // namespace sprite
