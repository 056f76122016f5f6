/*
 * Works out where the sprites of a set stand on one picture, in both directions. For writing,
 * layOutSheet gives the places and sheetText the lines that record names and sizes. For reading,
 * placesFromSheetText takes the places from such lines and placesOfCells from a plain grid, either
 * one answering with a refusal's text when the picture does not fit; spriteAt then cuts out one
 * sprite at a place. Places are counted in sprite cells from 0, so the scale matters only where a
 * picture's size in pixels is checked.
 */
#include "export/sprite_sheet.h"

#include "console/message_quoting.h"
#include "console/number_form.h"
#include "console/rounding.h"
#include "editor/sprite_names.h"
#include "export/png_picture.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace sprite {

namespace {

int widthOf(const Sprite& sprite) { return toInteger(sprite.width); }
int heightOf(const Sprite& sprite) { return toInteger(sprite.height); }

std::string sizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string quoted(std::string_view text) { return quotedForMessage(text, Quotes::Always); }

const std::string kTextName = std::string("its '") + kSheetTextKeyword + "' text";

std::string lowered(std::string_view text)
{
    std::string lower(text);
    // The cast to unsigned char is needed because tolower is undefined for a negative char, which
    // a byte above 127 may be.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The words of a line, split at blanks and tabs.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    // The words are views into the line, so they last only as long as the text behind it. A run of
    // blanks gives no empty word.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// A side of a sprite: a whole decimal number within the bounds, with no sign.
std::string counted(int count, std::string_view thing)
{
    return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

std::string lineOfText(int number) { return "line " + std::to_string(number) + " of " + kTextName; }

} // namespace

CellSize largestCells(ScreenMode mode)
{
    const GridSize largest = largestSprite(mode);
    return {toInteger(largest.width), toInteger(largest.height)};
}

bool holds(ScreenMode mode, CellSize size)
{
    return isSpriteSize(mode, static_cast<float>(size.width), static_cast<float>(size.height));
}

SheetLayout layOutSheet(const SpriteSet& set, int columns)
{
    const int count = static_cast<int>(set.size());
    CellSize cell;
    for (const NamedSprite& named : set) {
        cell.width = std::max(cell.width, widthOf(named.sprite));
        cell.height = std::max(cell.height, heightOf(named.sprite));
    }
    // An empty set gives 0 across, which the next line must not divide by. Otherwise the rows are
    // rounded up: 5 sprites at 2 across take (5 + 2 - 1) / 2 = 3 rows.
    const int across = columns <= 0 || columns > count ? count : columns;
    const int rows = across == 0 ? 0 : (count + across - 1) / across;
    SheetLayout layout;
    layout.size = {across * cell.width, rows * cell.height};
    for (int i = 0; i < count; ++i) {
        const Sprite& sprite = set[static_cast<std::size_t>(i)].sprite;
        // The remainder gives the column and the quotient the row. With 2 across and cells of 16 x
        // 16, the third sprite (i = 2) goes to x 0, y 16.
        layout.places.push_back({set[static_cast<std::size_t>(i)].name, i % across * cell.width,
                                 i / across * cell.height, widthOf(sprite), heightOf(sprite)});
    }
    return layout;
}

// The order of the lines is what ties a sprite to its cell, since no position is written. A name
// must be a single word, as placesFromSheetText splits a line at blanks and wants exactly three
// words.
std::string sheetText(const SpriteSet& set)
{
    std::string text;
    for (const NamedSprite& named : set)
        text += named.name + " " + std::to_string(widthOf(named.sprite)) + " " +
                std::to_string(heightOf(named.sprite)) + "\n";
    return text;
}

SheetPlaces placesFromSheetText(std::string_view text, int widthPx, int heightPx, int scale)
{
    // The places are built in two passes: the lines give names and sizes, and the positions follow
    // once the cell size is known. The first line at fault refuses the whole sheet.
    std::vector<SheetPlace> places;
    // The sizes of either mode: the opened files settle the mode, which holds them against it.
    const CellSize largest = largestCells(ScreenMode::Screen12);
    // The line of each name so far, by its lower-case form: names differ letter case aside.
    std::unordered_map<std::string, int> lineOfName;
    CellSize cell;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a line feed ends at the end of the text, and the step past it then
        // ends the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank lines are counted too, so that a refusal names the line as an editor would number
        // it.
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.empty())
            continue;
        SheetPlace place;
        // The count of words is tested first, as the tests after it index the second and third
        // word.
        if (words.size() != 3 || !parseWholeNumber(words[1], kMinSpriteSide, largest.width, place.width) ||
            !parseWholeNumber(words[2], kMinSpriteSide, largest.height, place.height))
            return lineOfText(number) + " is " + quoted(line) + ", not a name, a width and a height (" +
                   spriteSizesText(std::nullopt) + ")";
        place.name = std::string(words[0]);
        if (const std::string refusal = nameRefusal(place.name, {}, 0); !refusal.empty())
            return lineOfText(number) + ": " + quoted(place.name) + " is no sprite's name: " + refusal;
        // emplace leaves an earlier entry as it is, so for a repeated name `taken` holds the line
        // where it first stood.
        const auto [taken, isNew] = lineOfName.emplace(lowered(place.name), number);
        if (!isNew)
            return lineOfText(number) + ": " + quoted(place.name) + " is on line " + std::to_string(taken->second) +
                   " already";
        if (places.size() == static_cast<std::size_t>(kMaxSheetSprites))
            return kTextName + " holds more than the " + std::to_string(kMaxSheetSprites) + " sprites a sheet may hold";
        // The width and the height may come from different sprites: 16 x 8 and 8 x 24 make cells
        // of 16 x 24.
        cell.width = std::max(cell.width, place.width);
        cell.height = std::max(cell.height, place.height);
        places.push_back(std::move(place));
    }
    if (places.empty())
        return kTextName + " holds no sprite";

    // There is at least one place by now, and each side is kMinSpriteSide or more, so with a scale
    // from 1 up these divisors are not zero.
    const int cellWidthPx = cell.width * scale;
    const int cellHeightPx = cell.height * scale;
    if (widthPx % cellWidthPx != 0 || heightPx % cellHeightPx != 0) {
        std::string refusal = "the picture is " + sizeText(widthPx, heightPx) + " pixels, not whole cells of " +
                              sizeText(cellWidthPx, cellHeightPx) + " pixels, the largest sprite of " + kTextName +
                              " being " + sizeText(cell.width, cell.height) + " cells";
        if (scale != 1)
            refusal += " at a scale of " + std::to_string(scale);
        return refusal;
    }
    const int columns = widthPx / cellWidthPx;
    const int rows = heightPx / cellHeightPx;
    const int count = static_cast<int>(places.size());
    // Rounded up, as in layOutSheet. The last row may be partly empty, but a whole row too many or
    // too few means that the text and the picture do not belong together.
    const int filled = (count + columns - 1) / columns;
    if (rows != filled)
        return "the picture is " + counted(rows, "row") + " of " + counted(columns, "cell") + ", and the " +
               counted(count, "sprite") + " of " + kTextName + " fill " + std::to_string(filled);
    for (int i = 0; i < count; ++i) {
        places[static_cast<std::size_t>(i)].x = i % columns * cell.width;
        places[static_cast<std::size_t>(i)].y = i / columns * cell.height;
    }
    return places;
}

SheetPlaces placesOfCells(int widthPx, int heightPx, int scale, CellSize cell, std::string_view base)
{
    // The caller must give a cell and a scale of at least 1, as both sizes divide below.
    const int cellWidthPx = cell.width * scale;
    const int cellHeightPx = cell.height * scale;
    if (widthPx % cellWidthPx != 0 || heightPx % cellHeightPx != 0) {
        std::string refusal = "the picture is " + sizeText(widthPx, heightPx) + " pixels, not whole cells of " +
                              sizeText(cellWidthPx, cellHeightPx) + " pixels";
        if (scale != 1)
            refusal += " (" + sizeText(cell.width, cell.height) + " cells at a scale of " + std::to_string(scale) + ")";
        return refusal;
    }
    const int columns = widthPx / cellWidthPx;
    const int rows = heightPx / cellHeightPx;
    // The product is taken as long long because a large picture of tiny cells could exceed an int.
    // Past this check it is at most kMaxSheetSprites, so the loop below can count in int.
    if (static_cast<long long>(columns) * rows > kMaxSheetSprites)
        return "the picture holds " + std::to_string(static_cast<long long>(columns) * rows) + " cells of " +
               sizeText(cell.width, cell.height) + ", more than the " + std::to_string(kMaxSheetSprites) +
               " sprites a sheet may hold";
    std::vector<SheetPlace> places;
    for (int i = 0; i < columns * rows; ++i) {
        const std::string number = std::to_string(i + 1);
        // The number is kept whole and a long base gives up its end for it: cell 12 leaves the
        // base two characters fewer than kMaxSpriteNameLength.
        const std::string name = std::string(base.substr(0, kMaxSpriteNameLength - number.size())) + number;
        places.push_back({name, i % columns * cell.width, i / columns * cell.height, cell.width, cell.height});
    }
    return places;
}

Sprite spriteAt(const Picture& cells, const SheetPlace& place, ScreenMode mode)
{
    // The place must lie wholly within the picture, as Picture::at checks no bounds. Whole pixels
    // are copied, palette numbers included, so that spriteFromPicture can still tell apart entries
    // of the same colour. The picture has one pixel a cell already, hence its default scale of 1.
    Picture part;
    part.widthPx = place.width;
    part.heightPx = place.height;
    part.pixels.reserve(static_cast<std::size_t>(place.width) * static_cast<std::size_t>(place.height));
    for (int y = place.y; y < place.y + place.height; ++y)
        for (int x = place.x; x < place.x + place.width; ++x)
            part.pixels.push_back(cells.at(x, y));
    return spriteFromPicture(part, mode);
}

bool isBlank(const Sprite& sprite)
{
    // A sprite's cells are numbered from 1, unlike the pixels of a picture, so both loops include
    // the last column and row.
    for (int y = 1; y <= heightOf(sprite); ++y)
        for (int x = 1; x <= widthOf(sprite); ++x)
            if (sprite.cell(static_cast<float>(x), static_cast<float>(y)) != 0)
                return false;
    return true;
}

} // namespace sprite
