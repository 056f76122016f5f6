#include "flow/sprite_files.h"

#include "console/host/read_file.h"
#include "console/message_quoting.h"
#include "console/output_files.h"
#include "console/run_time_error.h"
#include "export/export_writer.h"

#include <ostream>

namespace sprite {

namespace {

constexpr int kChannel = 1;

// A picture of scale x scale pixels a cell as one pixel a cell: each cell's top-left
// pixel, the one that gives the cell its colour.
Picture cellsOf(const Picture& picture, int scale)
{
    Picture cells;
    cells.widthPx = picture.widthPx / scale;
    cells.heightPx = picture.heightPx / scale;
    cells.pixels.reserve(static_cast<std::size_t>(cells.widthPx) * static_cast<std::size_t>(cells.heightPx));
    for (int y = 0; y < cells.heightPx; ++y)
        for (int x = 0; x < cells.widthPx; ++x)
            cells.pixels.push_back(picture.at(x * scale, y * scale));
    return cells;
}

} // namespace

LoadResult loadSpriteFile(const std::string& name, FileKind kind, int scale)
{
    const host::FileContents contents =
        host::readWholeFile(name, kind == FileKind::Basic ? kMaxSpriteFileBytes : kMaxPictureFileBytes);
    if (!contents.failure.empty())
        return {SpriteFile{}, describeRefusal(name, {0, "cannot be read: " + contents.failure})};

    if (kind == FileKind::Basic) {
        SpriteFileResult read = readExportedFile(contents.bytes);
        if (const auto* refusal = std::get_if<FileRefusal>(&read))
            return {SpriteFile{}, describeRefusal(name, *refusal)};
        return {std::move(std::get<SpriteFile>(read)), {}};
    }
    PictureResult read = readPng(contents.bytes, scale);
    if (const auto* refusal = std::get_if<FileRefusal>(&read))
        return {SpriteFile{}, describeRefusal(name, *refusal)};
    return {cellsOf(std::get<Picture>(read), scale), {}};
}

SpriteFile spriteInMode(const LoadedFile& file, ScreenMode mode)
{
    if (const auto* sprite = std::get_if<SpriteFile>(&file))
        return *sprite;
    return SpriteFile{mode, spriteFromPicture(std::get<Picture>(file), mode)};
}

int runConversion(const Conversion& conversion, std::ostream& errors)
{
    const LoadResult loaded = loadSpriteFile(conversion.in, conversion.inKind, conversion.scale);
    if (!loaded.refusal.empty()) {
        errors << loaded.refusal << '\n';
        return kExitWrongUse;
    }
    const SpriteFile file = spriteInMode(loaded.file, conversion.mode);
    const std::string bytes = conversion.outKind == FileKind::Basic
                                  ? ExportWriter(file.mode, file.sprite).text()
                                  : writePng(file.mode, file.sprite, conversion.scale);

    // Through the output channels, as a save goes: the name rules, a temporary file beside
    // the target and one atomic replace at the close, nothing left behind on a failure.
    try {
        OutputFiles files;
        files.open(conversion.out, kChannel);
        files.write(kChannel, bytes);
        files.close(kChannel);
    } catch (const RunTimeError& error) {
        errors << quotedForMessage(conversion.out, Quotes::IfNeeded) << ": cannot be written: " << error.what() << '\n';
        return kExitCannotWrite;
    }
    return 0;
}

} // namespace sprite
