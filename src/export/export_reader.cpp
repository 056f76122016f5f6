#include "export/export_reader.h"

#include "console/message_quoting.h"
#include "editor/sprite_names.h"

#include <cctype>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sprite {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kDosEndOfFile = '\x1A';
// A value or size is shown in a message at most this long, so that a line of garbage
// does not become a screenful of message.
constexpr std::size_t kShownTokenLength = 24;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string shown(std::string_view token)
{
    if (token.size() <= kShownTokenLength)
        return quotedForMessage(token, Quotes::Always);
    return quotedForMessage(std::string(token.substr(0, kShownTokenLength)) + "...", Quotes::Always);
}

// A token that stands among the message's words as the file wrote it (a mode, a bound, a
// size): cut to the shown length without a mark, and quoted only where it needs quotes.
std::string shownBare(std::string_view token)
{
    return quotedForMessage(token.substr(0, kShownTokenLength), Quotes::IfNeeded);
}

// A DIM line's size that no sprite of the mode can have, or of any mode when the mode is
// not known yet.
FileRefusal sizeRefusal(int line, std::string_view width, std::string_view height, std::optional<ScreenMode> mode)
{
    return FileRefusal{line, "the size " + shownBare(width) + " x " + shownBare(height) +
                                 " is not one a sprite can have: " + spriteSizesText(mode, "SCREEN")};
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A decimal number that holds a whole value, as a person might write one: "12", " 012",
// "+12", "12.0". Anything else, or a value above 999, gives nullopt; no sprite value or
// size comes near that bound, so the callers' range checks refuse it all the same.
std::optional<int> wholeNumber(std::string_view token)
{
    const bool negative = token.starts_with('-');
    if (token.starts_with('+') || negative)
        token.remove_prefix(1);
    const std::size_t point = token.find('.');
    std::string_view whole = token.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : token.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (char c : whole)
        if (!isDigit(c))
            return std::nullopt;
    for (char c : fraction)
        if (c != '0')
            return std::nullopt;
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    // "-0" is 0; every other negative number is out of range.
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

// A dimension of the DIM line: "3", or "1 TO 3" as BASIC also writes it.
struct Bounds {
    std::string_view lower; // empty when the dimension gives only its upper bound
    std::string_view upper;
};

Bounds boundsOf(std::string_view text)
{
    text = trimmed(text);
    for (std::size_t i = 1; i + 2 < text.size(); ++i)
        if (isBlank(text[i - 1]) && equalsIgnoringCase(text.substr(i, 2), "TO") && isBlank(text[i + 2]))
            return {trimmed(text.substr(0, i)), trimmed(text.substr(i + 2))};
    return {{}, text};
}

// How many whole numbers a value holds that is several of them with blanks between: a
// DATA line whose commas were forgotten. 0 for anything else.
std::size_t numbersWithoutCommas(std::string_view token)
{
    std::size_t count = 0;
    while (!token.empty()) {
        std::size_t length = 0;
        while (length < token.size() && !isBlank(token[length]))
            ++length;
        if (!wholeNumber(token.substr(0, length)))
            return 0;
        ++count;
        token = trimmed(token.substr(length));
    }
    return count > 1 ? count : 0;
}

struct DataValue {
    int line;
    std::string_view token;
};

std::string lowerCased(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// An array of a DIM line: where it stands, its name without a type sign, and its size.
struct Array {
    int line;
    std::string name;
    int width;
    int height;
};

// How many arrays a file may hold: one, for the reading of one sprite, which refuses a
// second DIM line as it always has; or any number, for a set.
enum class Arrays { One, Several };

class Reader {
public:
    explicit Reader(Arrays arrays)
        : m_arrays(arrays)
    {
    }

    SetFileResult read(std::string_view bytes);

private:
    std::optional<FileRefusal> readLine(int line, std::string_view text);
    std::optional<FileRefusal> readStatement(int line, std::string_view text, bool& restIsComment);
    std::optional<FileRefusal> readScreen(int line, std::string_view rest);
    std::optional<FileRefusal> readDim(int line, std::string_view rest);
    std::optional<FileRefusal> checkName(const Array& array);
    void readData(int line, std::string_view rest);
    SetFileResult finish(int lastLine);

    Arrays m_arrays;
    int m_screenLine = 0;
    ScreenMode m_mode = ScreenMode::Screen13;
    std::vector<Array> m_dims;
    // The names taken so far, lower-cased, with the places of their arrays in m_dims: a
    // set of a thousand sprites is checked in one pass.
    std::unordered_map<std::string, std::ptrdiff_t> m_names;
    std::vector<DataValue> m_values;
};

SetFileResult Reader::read(std::string_view bytes)
{
    if (bytes.size() > kMaxSpriteFileBytes)
        return FileRefusal{0, "larger than " + std::to_string(kMaxSpriteFileBytes / (1024 * 1024)) +
                                  " MiB, which no sprite file is"};
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    // DOS editors end a text file with Ctrl+Z, some padding the last record with them.
    while (bytes.ends_with(kDosEndOfFile))
        bytes.remove_suffix(1);

    int line = 0;
    while (!bytes.empty()) {
        ++line;
        // A line ends with CR LF, LF, or a CR alone, as old editors on another system wrote.
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::string_view text = bytes.substr(0, end);
        std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end != std::string_view::npos && bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n')
            ++next;
        bytes.remove_prefix(next);
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                return FileRefusal{line, std::string("not a text file: it holds the byte 0x") + kHex[byte >> 4] +
                                             kHex[byte & 0xF]};
            }
        }
        if (auto refusal = readLine(line, text))
            return *refusal;
    }
    return finish(line);
}

std::optional<FileRefusal> Reader::readLine(int line, std::string_view text)
{
    // Statements are joined by ":" as BASIC joins them; "'" starts a comment that runs to
    // the end of the line, and neither counts inside a string.
    bool inString = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || (!inString && text[i] == '\'');
        if (i < text.size() && text[i] == '"')
            inString = !inString;
        if (!end && (inString || text[i] != ':'))
            continue;
        bool restIsComment = false;
        if (auto refusal = readStatement(line, text.substr(start, i - start), restIsComment))
            return refusal;
        if (end || restIsComment)
            break;
        start = i + 1;
    }
    return std::nullopt;
}

std::optional<FileRefusal> Reader::readStatement(int line, std::string_view text, bool& restIsComment)
{
    text = trimmed(text);
    std::size_t keywordLength = 0;
    while (keywordLength < text.size() && isLetter(text[keywordLength]))
        ++keywordLength;
    const std::string_view keyword = text.substr(0, keywordLength);
    const std::string_view rest = text.substr(keywordLength);
    // A name such as "data_1" or "dim.size" is no keyword; "DATA5" is DATA and 5.
    if (!rest.empty() && (rest.front() == '_' || rest.front() == '.'))
        return std::nullopt;
    // But "data2(x, y) = z", a loader's line for an array named data2, assigns to the
    // array: BASIC reads a keyword's letters and the digits after them as one name.
    std::size_t nameLength = keywordLength;
    while (nameLength < text.size() && (isLetter(text[nameLength]) || isDigit(text[nameLength])))
        ++nameLength;
    if (nameLength > keywordLength) {
        std::string_view after = text.substr(nameLength);
        if (!after.empty() && std::string_view("%&!#$").find(after.front()) != std::string_view::npos)
            after.remove_prefix(1);
        after = trimmed(after);
        if (after.starts_with('(') || after.starts_with('='))
            return std::nullopt;
    }

    if (equalsIgnoringCase(keyword, "SCREEN"))
        return readScreen(line, rest);
    if (equalsIgnoringCase(keyword, "DIM"))
        return readDim(line, rest);
    if (equalsIgnoringCase(keyword, "DATA"))
        readData(line, rest);
    // REM makes the rest of the line a comment, a ":" in it included.
    restIsComment = equalsIgnoringCase(keyword, "REM");
    // Blank statements and the loader's say nothing about the sprite.
    return std::nullopt;
}

std::optional<FileRefusal> Reader::readScreen(int line, std::string_view rest)
{
    if (m_screenLine != 0)
        return FileRefusal{line, "a second SCREEN line; the first is line " + std::to_string(m_screenLine)};
    const std::string_view argument = trimmed(rest);
    const std::optional<int> number = wholeNumber(argument);
    if (argument.empty())
        return FileRefusal{line, "SCREEN without a mode; it must be SCREEN 13 or SCREEN 12"};
    if (number == 13)
        m_mode = ScreenMode::Screen13;
    else if (number == 12)
        m_mode = ScreenMode::Screen12;
    else
        return FileRefusal{line, "SCREEN " + shownBare(argument) +
                                     " is not a mode of this program; it must be SCREEN 13 or SCREEN 12"};
    m_screenLine = line;
    return std::nullopt;
}

std::optional<FileRefusal> Reader::readDim(int line, std::string_view rest)
{
    if (m_arrays == Arrays::One && !m_dims.empty())
        return FileRefusal{line, "a second DIM line; the first is line " + std::to_string(m_dims.front().line)};
    const FileRefusal malformed{line, "the DIM line must give the array and its size, as in DIM pic( 3 , 2 )"};

    std::string_view text = trimmed(rest);
    // "DIM SHARED pic(...)" and "DIM pic(...) AS INTEGER" are the same array to us.
    if (text.size() > 6 && equalsIgnoringCase(text.substr(0, 6), "SHARED") && isBlank(text[6]))
        text = trimmed(text.substr(6));
    // The array's name: a letter, then letters, digits, "_" or ".", and perhaps a type
    // suffix. The comment in the file invites renaming it.
    std::size_t nameLength = 0;
    while (nameLength < text.size() &&
           (isLetter(text[nameLength]) ||
            (nameLength > 0 && (isDigit(text[nameLength]) || text[nameLength] == '_' || text[nameLength] == '.'))))
        ++nameLength;
    if (nameLength == 0)
        return malformed;
    const std::string_view name = text.substr(0, nameLength);
    if (nameLength < text.size() && std::string_view("%&!#").find(text[nameLength]) != std::string_view::npos)
        ++nameLength;
    text = trimmed(text.substr(nameLength));
    if (!text.starts_with('('))
        return malformed;
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos)
        return malformed;
    const std::string_view sizes = text.substr(1, close - 1);
    std::string_view after = trimmed(text.substr(close + 1));
    if (after.size() > 2 && equalsIgnoringCase(after.substr(0, 2), "AS") && isBlank(after[2]))
        after = {};
    if (!after.empty())
        return malformed;
    const std::size_t comma = sizes.find(',');
    if (comma == std::string_view::npos)
        return malformed;
    const Bounds across = boundsOf(sizes.substr(0, comma));
    const Bounds down = boundsOf(sizes.substr(comma + 1));
    // The loader fills the array from index 1, so it may start at 0 (BASIC's default) or 1.
    for (const std::string_view lower : {across.lower, down.lower}) {
        const std::optional<int> start = wholeNumber(lower);
        if (!lower.empty() && start != 0 && start != 1)
            return FileRefusal{line, "the lower bound " + shownBare(lower) +
                                         " must be 0 or 1: the loader fills the array from 1"};
    }
    const std::optional<int> width = wholeNumber(across.upper);
    const std::optional<int> height = wholeNumber(down.upper);
    // The size is the mode's; a SCREEN line that comes later is held against it at the end.
    const std::optional<ScreenMode> mode = m_screenLine != 0 ? std::optional(m_mode) : std::nullopt;
    if (!width || !height ||
        !isSpriteSize(mode.value_or(ScreenMode::Screen12), static_cast<float>(*width), static_cast<float>(*height)))
        return sizeRefusal(line, across.upper, down.upper, mode);
    m_dims.push_back({line, std::string(name), *width, *height});
    if (m_arrays == Arrays::One)
        return std::nullopt;
    // A file of one array has always been read whatever its array's name, so the names
    // count from the second DIM on, and then the first's too.
    if (m_dims.size() == 2)
        if (auto refusal = checkName(m_dims.front()))
            return refusal;
    if (m_dims.size() >= 2)
        return checkName(m_dims.back());
    return std::nullopt;
}

std::optional<FileRefusal> Reader::checkName(const Array& array)
{
    if (std::string refusal = nameRefusal(array.name, {}, 0); !refusal.empty())
        return FileRefusal{array.line, std::move(refusal)};
    const auto [taken, isNew] = m_names.try_emplace(lowerCased(array.name), &array - m_dims.data());
    if (isNew)
        return std::nullopt;
    const Array& first = m_dims[static_cast<std::size_t>(taken->second)];
    return FileRefusal{array.line, "another sprite is named " + first.name + ", on line " + std::to_string(first.line)};
}

void Reader::readData(int line, std::string_view rest)
{
    std::string_view values = rest;
    for (;;) {
        const std::size_t comma = values.find(',');
        m_values.push_back({line, trimmed(values.substr(0, comma))});
        if (comma == std::string_view::npos)
            break;
        values.remove_prefix(comma + 1);
    }
}

SetFileResult Reader::finish(int lastLine)
{
    const int endLine = lastLine == 0 ? 1 : lastLine;
    if (m_screenLine == 0)
        return FileRefusal{endLine, "the file ends without a SCREEN line; it needs SCREEN 13 or SCREEN 12"};
    if (m_dims.empty())
        return FileRefusal{endLine, "the file ends without a DIM line giving the size, as in DIM pic( 3 , 2 )"};
    for (const Array& array : m_dims)
        if (!isSpriteSize(m_mode, static_cast<float>(array.width), static_cast<float>(array.height)))
            return sizeRefusal(array.line, std::to_string(array.width), std::to_string(array.height), m_mode);

    // Each value is checked before they are counted, so that a value that is wrong (such as
    // "5 0 12", its commas forgotten) is named at its own line rather than as a count.
    const int highest = geometryOf(m_mode).highestColour;
    std::vector<int> colours;
    colours.reserve(m_values.size());
    for (const DataValue& value : m_values) {
        // BASIC reads an empty item ("5,,12", or a comma at the end) as 0.
        const std::optional<int> colour = value.token.empty() ? 0 : wholeNumber(value.token);
        if (colour && *colour <= highest) {
            colours.push_back(*colour);
            continue;
        }
        if (const std::size_t count = numbersWithoutCommas(value.token))
            return FileRefusal{value.line, "the value " + shown(value.token) + " is " + std::to_string(count) +
                                               " numbers; commas must separate the values of a DATA line"};
        return FileRefusal{value.line, "the value " + shown(value.token) + " is not a whole number from 0 to " +
                                           std::to_string(highest)};
    }

    // The arrays take the values in the order READ meets them: all DATA of the file, the
    // arrays in the order of their DIM lines.
    std::size_t needed = 0;
    for (const Array& array : m_dims)
        needed += static_cast<std::size_t>(array.width) * static_cast<std::size_t>(array.height);
    const std::string held = "the DATA hold " + std::to_string(m_values.size()) + " values";
    const std::string whose = m_dims.size() == 1 ? "a " + std::to_string(m_dims.front().width) + " x " +
                                                       std::to_string(m_dims.front().height) + " sprite"
                                                 : "the " + std::to_string(m_dims.size()) + " arrays";
    if (m_values.size() < needed) {
        const int line = m_values.empty() ? endLine : m_values.back().line;
        return FileRefusal{line,
                           held + "; " + whose + (m_dims.size() == 1 ? " needs " : " need ") + std::to_string(needed)};
    }
    if (m_values.size() > needed)
        return FileRefusal{m_values[needed].line, held + ", more than the " + std::to_string(needed) + " of " + whose};

    SetFile file{m_mode, {}};
    file.set.reserve(m_dims.size());
    std::size_t next = 0;
    for (const Array& array : m_dims) {
        // A file of one array was read whatever the array's name: one that no sprite can
        // have reads as the name every one-sprite file has had.
        const bool keepsName = m_dims.size() > 1 || nameRefusal(array.name, {}, 0).empty();
        NamedSprite& named = file.set.emplace_back(
            NamedSprite{keepsName ? array.name : kFirstSpriteName,
                        Sprite::create(static_cast<float>(array.width), static_cast<float>(array.height))});
        for (int y = 1; y <= array.height; ++y)
            for (int x = 1; x <= array.width; ++x)
                named.sprite.setCell(static_cast<float>(x), static_cast<float>(y), static_cast<float>(colours[next++]));
    }
    return file;
}

} // namespace

std::string spriteSizesText(std::optional<ScreenMode> mode, std::string_view modeWord)
{
    const auto named = [&](ScreenMode m) {
        return " in " + std::string(modeWord) + (m == ScreenMode::Screen12 ? " 12" : " 13");
    };
    if (mode)
        return spriteSizeLimitsText(*mode) + named(*mode);
    const GridSize largest = largestSprite(ScreenMode::Screen12);
    return spriteSizeLimitsText(ScreenMode::Screen13) + named(ScreenMode::Screen13) + ", " +
           std::to_string(kMinSpriteSide) + " to " + std::to_string(static_cast<int>(largest.width)) + " and " +
           std::to_string(kMinSpriteSide) + " to " + std::to_string(static_cast<int>(largest.height)) +
           named(ScreenMode::Screen12);
}

std::string describeRefusal(std::string_view fileName, const FileRefusal& refusal)
{
    std::string text = quotedForMessage(fileName, Quotes::IfNeeded);
    if (refusal.line > 0)
        text += ":" + std::to_string(refusal.line);
    return text + ": " + refusal.reason;
}

SpriteFileResult readExportedFile(std::string_view bytes)
{
    SetFileResult read = Reader(Arrays::One).read(bytes);
    if (auto* refusal = std::get_if<FileRefusal>(&read))
        return std::move(*refusal);
    SetFile& file = std::get<SetFile>(read);
    return SpriteFile{file.mode, std::move(file.set.front().sprite)};
}

SetFileResult readExportedSet(std::string_view bytes) { return Reader(Arrays::Several).read(bytes); }

} // namespace sprite
