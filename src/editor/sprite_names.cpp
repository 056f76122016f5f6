#include "editor/sprite_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_set>

namespace sprite {

namespace {

// The statements, functions and operators of the dialect, and its other reserved words
// (types, file modes, the parts of compound statements), upper-cased. A function whose
// name ends in "$" stands here without it: a sprite's name cannot hold a "$", and the
// dialect reserves the bare word as well. Kept sorted, so that a lookup is a binary
// search; the static_assert below holds it to that.
constexpr std::string_view kBasicWords[] = {
    "ABS",       "ABSOLUTE", "ACCESS",   "ALIAS",  "AND",    "ANY",     "APPEND",  "AS",     "ASC",      "ATN",
    "BASE",      "BEEP",     "BINARY",   "BLOAD",  "BSAVE",  "BYVAL",   "CALL",    "CALLS",  "CASE",     "CDBL",
    "CDECL",     "CHAIN",    "CHDIR",    "CHR",    "CINT",   "CIRCLE",  "CLEAR",   "CLNG",   "CLOSE",    "CLS",
    "COLOR",     "COM",      "COMMAND",  "COMMON", "CONST",  "COS",     "CSNG",    "CSRLIN", "CVD",      "CVDMBF",
    "CVI",       "CVL",      "CVS",      "CVSMBF", "DATA",   "DATE",    "DECLARE", "DEF",    "DEFDBL",   "DEFINT",
    "DEFLNG",    "DEFSNG",   "DEFSTR",   "DIM",    "DO",     "DOUBLE",  "DRAW",    "ELSE",   "ELSEIF",   "END",
    "ENVIRON",   "EOF",      "EQV",      "ERASE",  "ERDEV",  "ERL",     "ERR",     "ERROR",  "EVENT",    "EXIT",
    "EXP",       "FIELD",    "FILEATTR", "FILES",  "FIX",    "FN",      "FOR",     "FRE",    "FREEFILE", "FUNCTION",
    "GET",       "GOSUB",    "GOTO",     "HEX",    "IF",     "IMP",     "INKEY",   "INP",    "INPUT",    "INSTR",
    "INT",       "INTEGER",  "IOCTL",    "IS",     "KEY",    "KILL",    "LBOUND",  "LCASE",  "LEFT",     "LEN",
    "LET",       "LINE",     "LIST",     "LOC",    "LOCAL",  "LOCATE",  "LOCK",    "LOF",    "LOG",      "LONG",
    "LOOP",      "LPOS",     "LPRINT",   "LSET",   "LTRIM",  "MID",     "MKD",     "MKDIR",  "MKDMBF",   "MKI",
    "MKL",       "MKS",      "MKSMBF",   "MOD",    "NAME",   "NEXT",    "NOT",     "OCT",    "OFF",      "ON",
    "OPEN",      "OPTION",   "OR",       "OUT",    "OUTPUT", "PAINT",   "PALETTE", "PCOPY",  "PEEK",     "PEN",
    "PLAY",      "PMAP",     "POINT",    "POKE",   "POS",    "PRESET",  "PRINT",   "PSET",   "PUT",      "RANDOM",
    "RANDOMIZE", "READ",     "REDIM",    "REM",    "RESET",  "RESTORE", "RESUME",  "RETURN", "RIGHT",    "RMDIR",
    "RND",       "RSET",     "RTRIM",    "RUN",    "SADD",   "SCREEN",  "SEEK",    "SEG",    "SELECT",   "SETMEM",
    "SGN",       "SHARED",   "SHELL",    "SIGNAL", "SIN",    "SINGLE",  "SLEEP",   "SOUND",  "SPACE",    "SPC",
    "SQR",       "STATIC",   "STEP",     "STICK",  "STOP",   "STR",     "STRIG",   "STRING", "SUB",      "SWAP",
    "SYSTEM",    "TAB",      "TAN",      "THEN",   "TIME",   "TIMER",   "TO",      "TROFF",  "TRON",     "TYPE",
    "UBOUND",    "UCASE",    "UEVENT",   "UNLOCK", "UNTIL",  "USING",   "VAL",     "VARPTR", "VARSEG",   "VIEW",
    "WAIT",      "WEND",     "WHILE",    "WIDTH",  "WINDOW", "WRITE",   "XOR",
};
// The web build's C++ library has no range algorithms: iterators throughout.
static_assert(std::is_sorted(std::begin(kBasicWords), std::end(kBasicWords)));
static_assert(std::adjacent_find(std::begin(kBasicWords), std::end(kBasicWords)) == std::end(kBasicWords));

constexpr std::size_t kLongestBasicWord =
    std::max_element(std::begin(kBasicWords), std::end(kBasicWords), [](std::string_view a, std::string_view b) {
        return a.size() < b.size();
    })->size();

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char upperCased(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerCased(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerCased(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return lowerCased(c); });
    return lower;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view upperPrefix)
{
    if (text.size() < upperPrefix.size())
        return false;
    for (std::size_t i = 0; i < upperPrefix.size(); ++i)
        if (upperCased(text[i]) != upperPrefix[i])
            return false;
    return true;
}

// What is wrong with the name itself, whatever the set holds; empty when nothing is.
std::string formRefusal(std::string_view name)
{
    if (name.empty() || name.size() > kMaxSpriteNameLength ||
        !std::all_of(name.begin(), name.end(), [](char c) { return isAsciiLetter(c) || isAsciiDigit(c); }))
        return "a name is 1 to 40 letters and digits";
    if (!isAsciiLetter(name.front()))
        return "a name begins with a letter";
    if (name.size() == 1 && std::string_view("xyzXYZ").find(name.front()) != std::string_view::npos)
        return "x, y and z are the loader's";
    if (isBasicWord(name)) {
        std::string word(name);
        std::transform(word.begin(), word.end(), word.begin(), [](char c) { return upperCased(c); });
        return word + " is a word of BASIC";
    }
    // BASIC takes every name that begins with FN for a call of a function of DEF FN.
    if (startsWithIgnoringCase(name, "FN"))
        return "names that begin with FN are BASIC's";
    return {};
}

// A name's trailing digits as its number, where they hold one that can be counted on from.
struct NumberedName {
    std::string_view stem;
    std::uint64_t number = 1;
};

NumberedName numbered(std::string_view name)
{
    std::size_t digits = 0;
    while (digits < name.size() && isAsciiDigit(name[name.size() - 1 - digits]))
        ++digits;
    // More digits than a count could reach are part of the stem; the name is then
    // numbered like one without digits.
    constexpr std::size_t kMostDigits = 18;
    if (digits == 0 || digits > kMostDigits || digits == name.size())
        return {name, 1};
    std::uint64_t number = 0;
    for (char c : name.substr(name.size() - digits))
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    return {name.substr(0, name.size() - digits), number};
}

} // namespace

bool isBasicWord(std::string_view word)
{
    if (word.empty() || word.size() > kLongestBasicWord)
        return false;
    std::array<char, kLongestBasicWord> upper{};
    std::transform(word.begin(), word.end(), upper.begin(), [](char c) { return upperCased(c); });
    return std::binary_search(std::begin(kBasicWords), std::end(kBasicWords),
                              std::string_view(upper.data(), word.size()));
}

std::string nameRefusal(std::string_view name, const SpriteSet& set, std::size_t self)
{
    if (std::string refusal = formRefusal(name); !refusal.empty())
        return refusal;
    const std::string lower = lowerCased(name);
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i == self || lowerCased(set[i].name) != lower)
            continue;
        // The other sprite's name is shown where the row has room for it.
        const std::string said = "another sprite is named " + set[i].name;
        return said.size() < 39 ? said : "another sprite has that name";
    }
    return {};
}

std::string nextFreeName(std::string_view base, const SpriteSet& set, bool baseItselfMayBeFree)
{
    std::unordered_set<std::string> taken;
    taken.reserve(set.size());
    for (const NamedSprite& named : set)
        taken.insert(lowerCased(named.name));
    if (baseItselfMayBeFree && formRefusal(base).empty() && !taken.contains(lowerCased(base)))
        return std::string(base);

    const NumberedName from = numbered(base);
    // A stem that could not begin a name gives way to the first sprite's name, so that
    // what comes back is always a name a sprite can have.
    if (!formRefusal(std::string(from.stem.substr(0, kMaxSpriteNameLength - 1)) + "2").empty())
        return nextFreeName(kFirstSpriteName, set, baseItselfMayBeFree);
    // The set holds set.size() names, so at most that many numbers are taken.
    for (std::uint64_t number = from.number + 1;; ++number) {
        const std::string digits = std::to_string(number);
        std::string name = std::string(from.stem.substr(0, kMaxSpriteNameLength - digits.size())) + digits;
        if (!taken.contains(lowerCased(name)))
            return name;
    }
}

std::string nameFromFileName(std::string_view fileName)
{
    const std::size_t folder = fileName.find_last_of("/\\");
    std::string_view base = folder == std::string_view::npos ? fileName : fileName.substr(folder + 1);
    // A name that begins with its only dot has no extension, as ".hidden" has none.
    const std::size_t dot = base.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        base = base.substr(0, dot);

    std::string name;
    for (char c : base) {
        if (name.size() == kMaxSpriteNameLength)
            break;
        if (isAsciiLetter(c) || (isAsciiDigit(c) && !name.empty()))
            name += c;
    }
    return formRefusal(name).empty() ? name : std::string(kFirstSpriteName);
}

} // namespace sprite
