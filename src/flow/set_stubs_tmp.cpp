// Temporary stand-ins for the names of sprites and the reader of a set, which land from
// another branch; this file goes before the branch is merged.
#include "editor/sprite_names.h"
#include "export/export_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>

namespace sprite {

namespace {

// Folds case for the name comparisons below, so "Walk" and "WALK" count as one name. The cast to
// unsigned char matters because std::tolower is undefined for a negative char.
std::string lowered(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// `self` is the index to leave out, so that a sprite doesn't clash with its own name; passing
// set.size() leaves none out.
bool taken(std::string_view name, const SpriteSet& set, std::size_t self)
{
    for (std::size_t i = 0; i < set.size(); ++i)
        if (i != self && lowered(set[i].name) == lowered(name))
            return true;
    return false;
}

} // namespace

bool isBasicWord(std::string_view word)
{
    // Entries must stay in lower case, since the word is lowered before the search.
    static const std::array<const char*, 14> words = {"and", "data", "dim",  "for",    "mod",  "next", "not",
                                                      "or",  "pset", "read", "screen", "step", "to",   "xor"};
    const std::string lower = lowered(word);
    return std::find(words.begin(), words.end(), lower) != words.end();
}

// Returns the reason for refusing the name, or an empty string if it is allowed. The length test
// must come first, because the next one reads name[0].
std::string nameRefusal(std::string_view name, const SpriteSet& set, std::size_t self)
{
    if (name.empty() || name.size() > kMaxSpriteNameLength)
        return "a name is 1 to 40 letters and digits";
    if (!std::isalpha(static_cast<unsigned char>(name[0])))
        return "a name starts with a letter";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return "a name is letters and digits";
    const std::string lower = lowered(name);
    if (lower == "x" || lower == "y" || lower == "z" || isBasicWord(name))
        return "a word of BASIC";
    if (taken(name, set, self))
        return "another sprite has that name";
    return {};
}

// Counts on from the digits that end the base: "pic9" leads to "pic10", while "pic" counts as
// number 1 and leads to "pic2". Numbers already taken are passed over.
std::string nextFreeName(std::string_view base, const SpriteSet& set, bool baseItselfMayBeFree)
{
    if (baseItselfMayBeFree && !taken(base, set, set.size()))
        return std::string(base);
    std::size_t digits = base.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(base[digits - 1])))
        --digits;
    const std::string stem(base.substr(0, digits));
    int number = digits == base.size() ? 1 : std::stoi(std::string(base.substr(digits)));
    for (;;) {
        ++number;
        const std::string suffix = std::to_string(number);
        // The stem gives way to the suffix, so the result keeps within the limit: at a limit of
        // 40, a stem of 40 letters keeps 39 before "2".
        const std::string name = stem.substr(0, kMaxSpriteNameLength - suffix.size()) + suffix;
        if (!taken(name, set, set.size()))
            return name;
    }
}

// Turns "art/2walk-3.png" into "walk3": folder and extension go, then characters that aren't
// alphanumeric and any digits before the first letter.
std::string nameFromFileName(std::string_view fileName)
{
    const std::size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const std::size_t dot = fileName.rfind('.');
    // A dot in first place starts no extension, so ".png" yields "png" rather than nothing.
    if (dot != std::string_view::npos && dot > 0)
        fileName = fileName.substr(0, dot);
    std::string name;
    for (char c : fileName)
        if (std::isalnum(static_cast<unsigned char>(c)) &&
            (!name.empty() || std::isalpha(static_cast<unsigned char>(c))))
            name += c;
    name = name.substr(0, kMaxSpriteNameLength);
    // Checked against an empty set, so only the name's form and BASIC's words count here, not
    // duplicates.
    if (!nameRefusal(name, {}, 0).empty())
        return kFirstSpriteName;
    return name;
}

SetFileResult readExportedSet(std::string_view bytes)
{
    SpriteFileResult read = readExportedFile(bytes);
    if (const auto* refusal = std::get_if<FileRefusal>(&read))
        return *refusal;
    const SpriteFile& file = std::get<SpriteFile>(read);
    // The array's own name, where it is a sprite's.
    std::string name = kFirstSpriteName;
    std::match_results<std::string_view::const_iterator> match;
    static const std::regex dim("\\bdim\\s+(?:shared\\s+)?([a-z][a-z0-9]*)\\s*\\(", std::regex::icase);
    // Only the first match is tried; if its name is refused, the default name stays.
    if (std::regex_search(bytes.begin(), bytes.end(), match, dim) && nameRefusal(match[1].str(), {}, 0).empty())
        name = match[1].str();
    return SetFile{file.mode, {{name, file.sprite}}};
}

} // namespace sprite
