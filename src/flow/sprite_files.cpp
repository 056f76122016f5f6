#include "flow/sprite_files.h"

#include "console/host/read_file.h"
#include "console/host/replace_file.h"
#include "console/message_quoting.h"
#include "editor/sprite_names.h"
#include "export/export_writer.h"

#include <cctype>
#include <ostream>
#include <unordered_set>

namespace sprite {

namespace {

// What one file brings: the sprites of a .bas file in its mode, or a picture.
using FilePart = std::variant<SetFile, WaitingPicture, FileRefusal>;

std::string named(std::string_view fileName) { return quotedForMessage(fileName, Quotes::IfNeeded); }

std::string refusedFile(std::string_view fileName, const FileRefusal& refusal)
{
    return "sprite-editor: " + describeRefusal(fileName, refusal);
}

std::string modeNumber(ScreenMode mode) { return mode == ScreenMode::Screen12 ? "12" : "13"; }

// The picture's sprites: the cells of --cell, the sprites its text names, or the one
// sprite of the whole picture, named `name`.
FilePart pictureOf(const SpriteFileName& file, std::string_view bytes, const PictureOptions& options,
                   const std::string& name, std::optional<ScreenMode> mode)
{
    const int scale = options.scale;
    PictureResult read = readPng(bytes, scale, options.cell ? PictureUse::Sheet : PictureUse::OneSprite, mode);
    if (const auto* refusal = std::get_if<FileRefusal>(&read))
        return *refusal;
    Picture& picture = std::get<Picture>(read);

    WaitingPicture waiting;
    if (options.cell) {
        const std::string base = options.name.empty() ? nameFromFileName(file.name) : options.name;
        SheetPlaces places = placesOfCells(picture.widthPx, picture.heightPx, scale, *options.cell, base);
        if (const auto* why = std::get_if<std::string>(&places))
            return FileRefusal{0, *why};
        waiting.places = std::move(std::get<std::vector<SheetPlace>>(places));
        waiting.dropBlankEnd = true;
    } else if (picture.setText) {
        SheetPlaces places = placesFromSheetText(*picture.setText, picture.widthPx, picture.heightPx, scale);
        if (const auto* why = std::get_if<std::string>(&places))
            return FileRefusal{0, *why};
        waiting.places = std::move(std::get<std::vector<SheetPlace>>(places));
        if (!options.name.empty()) {
            if (waiting.places.size() != 1)
                return FileRefusal{0, "--name names one sprite, and the picture is a sheet of " +
                                          std::to_string(waiting.places.size()) + " (its '" + kSheetTextKeyword +
                                          "' text)"};
            waiting.places.front().name = options.name;
        }
    } else {
        waiting.places.push_back({name, 0, 0, picture.widthPx / scale, picture.heightPx / scale});
    }
    waiting.cells = scale == 1 ? std::move(picture) : cellPicture(picture, scale);
    return waiting;
}

// `several` says whether other files are opened with this one: a picture of one sprite
// is then named after its file rather than "pic". `mode` is the one the files before it
// fixed, if any, whose sizes a picture of one sprite must have.
FilePart partOf(const SpriteFileName& file, std::string_view bytes, const PictureOptions& options, bool several,
                std::optional<ScreenMode> mode)
{
    if (file.kind == FileKind::Basic) {
        SetFileResult read = readExportedSet(bytes);
        if (auto* refusal = std::get_if<FileRefusal>(&read))
            return std::move(*refusal);
        return std::move(std::get<SetFile>(read));
    }
    const std::string name = !options.name.empty() ? options.name
                             : several             ? nameFromFileName(file.name)
                                                   : std::string(kFirstSpriteName);
    return pictureOf(file, bytes, options, name, mode);
}

// The first sprite of the picture that mode 13 cannot hold, being larger than its screen.
const SheetPlace* tooLargeFor13(const WaitingPicture& picture)
{
    for (const SheetPlace& place : picture.places)
        if (!holds(ScreenMode::Screen13, {place.width, place.height}))
            return &place;
    return nullptr;
}

std::string cellsText(const SheetPlace& place)
{
    return std::to_string(place.width) + " x " + std::to_string(place.height) + " cells";
}

// Adds the file's part to the opened files, or says why it does not join them. The first
// .bas file fixes the mode, unless --mode did, or a picture before it of a sprite that
// only mode 12 holds. `modeReason` says what fixed the mode, for a refusal:
// "--mode is 12", "'walk.bas' is SCREEN 13".
std::string join(OpenedFiles& opened, std::string& modeReason, const SpriteFileName& file, FilePart part)
{
    if (const auto* refusal = std::get_if<FileRefusal>(&part))
        return refusedFile(file.name, *refusal);
    if (auto* picture = std::get_if<WaitingPicture>(&part)) {
        if (const SheetPlace* large = tooLargeFor13(*picture)) {
            // A picture of one sprite was read in the mode already; this is a sprite of a
            // sheet or a cell of --cell.
            if (opened.mode == ScreenMode::Screen13)
                return "sprite-editor: " + named(file.name) + ": its sprite " + large->name + " is " +
                       cellsText(*large) + ", and " + modeReason + ": a sprite is " +
                       spriteSizesText(ScreenMode::Screen13);
            if (!opened.mode) {
                opened.mode = ScreenMode::Screen12;
                modeReason = quotedForMessage(file.name, Quotes::Always) + " has a sprite of " + cellsText(*large) +
                             ", which only mode 12 holds";
            }
        }
        opened.parts.emplace_back(std::move(*picture));
        return {};
    }
    SetFile& set = std::get<SetFile>(part);
    if (opened.mode && *opened.mode != set.mode)
        return "sprite-editor: " + named(file.name) + ": SCREEN " + modeNumber(set.mode) + ", but " + modeReason +
               ": the sprites of one set are of one mode";
    if (!opened.mode) {
        opened.mode = set.mode;
        modeReason = quotedForMessage(file.name, Quotes::Always) + " is SCREEN " + modeNumber(set.mode);
    }
    opened.parts.emplace_back(std::move(set.set));
    return {};
}

std::string modeGiven(const PictureOptions& options)
{
    return options.mode ? "--mode is " + modeNumber(*options.mode) : std::string();
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// OUT as a picture, or why the program would not read it back: a sheet or a picture of
// one sprite larger than a picture it reads.
std::string pictureRefusal(const SpriteSet& set, const Conversion& conversion)
{
    if (set.size() > static_cast<std::size_t>(kMaxSheetSprites))
        return "a sheet holds at most " + std::to_string(kMaxSheetSprites) + " sprites, and the set has " +
               std::to_string(set.size());
    const CellSize size = layOutSheet(set, conversion.columns).size;
    const auto scale = static_cast<std::size_t>(conversion.pictures.scale);
    const std::size_t widthPx = static_cast<std::size_t>(size.width) * scale;
    const std::size_t heightPx = static_cast<std::size_t>(size.height) * scale;
    const bool sheet = set.size() > 1;
    const std::size_t most = sheet ? kMaxSheetPixels : kMaxPicturePixels;
    if (widthPx * heightPx > most)
        return std::string(sheet ? "the sheet" : "the picture") + " would be " + std::to_string(widthPx) + " x " +
               std::to_string(heightPx) + " pixels, more than the " + std::to_string(most) + " pixels " +
               (sheet ? "a sheet" : "a picture of one sprite") + " may have";
    return {};
}

} // namespace

OpenResult openSpriteFiles(const std::vector<SpriteFileName>& files, const PictureOptions& options)
{
    OpenResult result;
    result.opened.mode = options.mode;
    std::string modeReason = modeGiven(options);
    for (const SpriteFileName& file : files) {
        auto contents =
            host::readWholeFile(file.name, file.kind == FileKind::Basic ? kMaxSpriteFileBytes : kMaxPictureFileBytes);
        if (!contents) {
            result.refusal =
                refusedFile(file.name, {0, "cannot be read: " + std::string(host::describe(contents.error()))});
            return result;
        }
        result.refusal = join(result.opened, modeReason, file,
                              partOf(file, *contents, options, files.size() > 1, result.opened.mode));
        if (!result.refusal.empty())
            return result;
    }
    return result;
}

OpenResult openSpriteBytes(const SpriteFileName& file, std::string_view bytes, const PictureOptions& options)
{
    OpenResult result;
    result.opened.mode = options.mode;
    std::string modeReason = modeGiven(options);
    result.refusal = join(result.opened, modeReason, file, partOf(file, bytes, options, false, options.mode));
    return result;
}

OpenedFiles blankSprite(const NewSprite& sprite)
{
    OpenedFiles opened;
    opened.mode = sprite.mode;
    const std::string name = sprite.name.empty() ? std::string(kFirstSpriteName) : sprite.name;
    opened.parts.emplace_back(SpriteSet{
        {name, Sprite::create(static_cast<float>(sprite.size.width), static_cast<float>(sprite.size.height))}});
    return opened;
}

OpenResult loadSpriteFile(const std::string& name, FileKind kind, int scale)
{
    PictureOptions options;
    options.scale = scale;
    return openSpriteFiles({{name, kind}}, options);
}

SpriteSet setInMode(const OpenedFiles& opened, ScreenMode mode)
{
    SpriteSet set;
    // The names so far in lower case, so that a set of thousands is named in linear time:
    // nextFreeName, which looks at every name, is asked only for a name that is taken.
    std::unordered_set<std::string> taken;
    const auto add = [&](const std::string& name, Sprite sprite) {
        std::string free = taken.count(lowered(name)) != 0 ? nextFreeName(name, set, true) : name;
        taken.insert(lowered(free));
        set.push_back({std::move(free), std::move(sprite)});
    };
    for (const auto& part : opened.parts) {
        if (const auto* sprites = std::get_if<SpriteSet>(&part)) {
            for (const NamedSprite& named : *sprites)
                add(named.name, named.sprite);
            continue;
        }
        const WaitingPicture& picture = std::get<WaitingPicture>(part);
        std::vector<Sprite> sprites;
        for (const SheetPlace& place : picture.places)
            sprites.push_back(spriteAt(picture.cells, place, mode));
        if (picture.dropBlankEnd)
            while (sprites.size() > 1 && isBlank(sprites.back()))
                sprites.pop_back();
        for (std::size_t i = 0; i < sprites.size(); ++i)
            add(picture.places[i].name, std::move(sprites[i]));
    }
    return set;
}

int runConversion(const Conversion& conversion, std::ostream& errors)
{
    const OpenResult read = openSpriteFiles(conversion.ins, conversion.pictures);
    if (!read.refusal.empty()) {
        errors << read.refusal << '\n';
        return kExitWrongUse;
    }
    const ScreenMode mode = read.opened.mode.value_or(ScreenMode::Screen13);
    const SpriteSet set = setInMode(read.opened, mode);
    const auto cannotWrite = [&](std::string_view why) {
        errors << "sprite-editor: " << named(conversion.out.name) << ": cannot be written: " << why << '\n';
        return kExitCannotWrite;
    };
    std::string bytes;
    if (conversion.out.kind == FileKind::Basic) {
        bytes = ExportWriter(mode, set).text();
    } else {
        if (const std::string why = pictureRefusal(set, conversion); !why.empty())
            return cannotWrite(why);
        bytes = writeSheet(mode, set, conversion.pictures.scale, conversion.columns);
        if (bytes.size() > kMaxPictureFileBytes)
            return cannotWrite(std::string(set.size() > 1 ? "the sheet" : "the picture") + " would be " +
                               std::to_string(bytes.size()) + " bytes, more than the " +
                               std::to_string(kMaxPictureFileBytes / (1024 * 1024)) +
                               " MiB of a picture the program reads");
    }

    // OUT is any name the system takes: the name rules of the editor's own saves are the
    // program's behaviour inside its save dialog, not a shell's. The file is replaced as
    // every save replaces one, and a refusal is told in the system's words.
    if (const auto failure = host::replaceFile(conversion.out.name, bytes))
        return cannotWrite(host::describe(failure->error));
    return 0;
}

} // namespace sprite
