/*
 * Writes the editor's key table out as plain text, Markdown, manual page source or HTML rows. Each
 * public function takes the lines of one group from linesOf, in table order, and joins them into a
 * single string. The plain text goes through wrapped to fit its column, while the manual and HTML
 * forms escape the characters their markup would take for its own. No state is kept between calls.
 */
#include "flow/key_docs.h"

#include "editor/editor_keys.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace sprite {

namespace {

// The pointers refer to the table's own lines, so the table must outlive the result.
std::vector<const KeyTableLine*> linesOf(KeyGroup group)
{
    std::vector<const KeyTableLine*> lines;
    for (const KeyTableLine& line : editorKeyTable())
        if (line.onHelpLines == (group == KeyGroup::HelpLines))
            lines.push_back(&line);
    return lines;
}

// The words of a text, in lines no longer than width where a word allows.
std::vector<std::string> wrapped(std::string_view text, std::size_t width)
{
    // Starting with one empty line keeps back() valid and gives an empty text one line, so its
    // keys are still printed.
    std::vector<std::string> lines{""};
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last blank find gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // The 1 is the joining blank: at width 58, a line of 50 takes a word of 7 but not one of
        // 8. A word longer than the width goes on an empty line whole.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
            lines.emplace_back();
        if (!lines.back().empty())
            lines.back() += ' ';
        lines.back() += word;
        at = end + 1;
    }
    return lines;
}

std::string escapedForManual(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A line that begins with a dot or an apostrophe would be a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

// Quotes stay as they are, so the result suits element text, not attribute values.
std::string escapedForHtml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string asSentence(std::string_view text)
{
    std::string sentence(text);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    if (!sentence.empty())
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    return sentence + ".";
}

} // namespace

std::string keyListForHelp(KeyGroup group)
{
    // The keys in a column of their own, as the options are; a name too long for the
    // column has a line to itself.
    constexpr std::size_t kDescriptionColumn = 21;
    constexpr std::size_t kWidth = 79;
    std::string text;
    for (const KeyTableLine* line : linesOf(group)) {
        std::string keys = "  " + std::string(line->keys);
        // At least two blanks must follow the keys: 17 characters make 19 with the indent and just
        // fit, 18 get their own line.
        if (keys.size() + 2 > kDescriptionColumn) {
            text += keys + "\n";
            keys.clear();
        }
        keys.resize(kDescriptionColumn, ' ');
        for (const std::string& words : wrapped(line->description, kWidth - kDescriptionColumn)) {
            text += keys + words + "\n";
            // Only the first line carries the keys; later ones are indented by blanks to the same
            // column.
            keys.assign(kDescriptionColumn, ' ');
        }
    }
    return text;
}

std::string keyListForMarkdown(KeyGroup group)
{
    std::string text = group == KeyGroup::HelpLines ? "| key | what it does |\n|---|---|\n"
                                                    : "| mouse or key | what it does |\n|---|---|\n";
    for (const KeyTableLine* line : linesOf(group))
        text += "| " + std::string(line->keys) + " | " + std::string(line->description) + " |\n";
    return text;
}

std::string keyListForManual(KeyGroup group)
{
    std::string text;
    for (const KeyTableLine* line : linesOf(group))
        text += ".TP\n.B \"" + escapedForManual(line->keys) + "\"\n" + escapedForManual(asSentence(line->description)) +
                "\n";
    return text;
}

std::string keyListForHtml(KeyGroup group)
{
    std::string text;
    for (const KeyTableLine* line : linesOf(group))
        text += "      <tr><td><kbd>" + escapedForHtml(line->keys) + "</kbd></td><td>" +
                escapedForHtml(line->description) + "</td></tr>\n";
    return text;
}

} // namespace sprite
