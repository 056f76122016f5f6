#include "flow/sprite_files.h"

#include "console/host/read_file.h"
#include "console/host/replace_file.h"
#include "console/message_quoting.h"
#include "export/export_writer.h"

#include <ostream>

namespace sprite {

LoadResult loadSpriteFile(const std::string& name, FileKind kind, int scale)
{
    auto contents = host::readWholeFile(name, kind == FileKind::Basic ? kMaxSpriteFileBytes : kMaxPictureFileBytes);
    if (!contents)
        return {SpriteFile{},
                describeRefusal(name, {0, "cannot be read: " + std::string(host::describe(contents.error()))})};

    if (kind == FileKind::Basic) {
        SpriteFileResult read = readExportedFile(*contents);
        if (const auto* refusal = std::get_if<FileRefusal>(&read))
            return {SpriteFile{}, describeRefusal(name, *refusal)};
        return {std::move(std::get<SpriteFile>(read)), {}};
    }
    PictureResult read = readPng(*contents, scale);
    if (const auto* refusal = std::get_if<FileRefusal>(&read))
        return {SpriteFile{}, describeRefusal(name, *refusal)};
    return {cellPicture(std::get<Picture>(read), scale), {}};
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

    // OUT is any name the system takes: the name rules of the editor's own saves are the
    // program's behaviour inside its save dialog, not a shell's. The file is replaced as
    // every save replaces one, and a refusal is told in the system's words.
    if (const auto failure = host::replaceFile(conversion.out, bytes)) {
        errors << "sprite-editor: " << quotedForMessage(conversion.out, Quotes::IfNeeded)
               << ": cannot be written: " << host::describe(failure->error) << '\n';
        return kExitCannotWrite;
    }
    return 0;
}

} // namespace sprite
