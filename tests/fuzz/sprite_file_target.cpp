/*
 * Hands one byte string to the exported-file reader and then to the PNG reader at scales 1 and 3,
 * whatever the earlier readings gave. Each accepted result is checked as a sprite of its mode,
 * written out, read again and compared with the first reading. A refusal is a normal outcome,
 * while a failed check ends the process through require.
 */
#include "fuzz/sprite_file_target.h"

#include "console/rounding.h"
#include "export/export_reader.h"
#include "export/export_writer.h"
#include "export/png_picture.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace sprite::fuzz {

namespace {

// Unlike assert, this also checks in builds with NDEBUG. It does not return when the condition is
// false, so callers may use a pointer right after requiring that it is not null.
void require(bool condition, const char* rule)
{
    if (!condition) {
        std::fprintf(stderr, "sprite file reader broke a rule: %s\n", rule);
        std::abort();
    }
}

void requireSpriteOfMode(const Sprite& sprite, ScreenMode mode)
{
    const int width = toInteger(sprite.width);
    const int height = toInteger(sprite.height);
    require(isSpriteSize(mode, static_cast<float>(width), static_cast<float>(height)),
            "the size is one a sprite of the mode can have");
    const float highest = maxColourOf(mode);
    for (float y = 1; y <= sprite.height; ++y)
        for (float x = 1; x <= sprite.width; ++x) {
            const float cell = sprite.cell(x, y);
            // The order matters: a NaN fails the first comparison, before toInteger sees it. A
            // fraction such as 3.5 differs from whatever whole number it is turned into, so the
            // last comparison refuses it.
            require(cell >= 0 && cell <= highest && cell == static_cast<float>(toInteger(cell)),
                    "every cell is a whole colour of the mode");
        }
}

} // namespace

int readSpriteFiles(const std::uint8_t* data, std::size_t size)
{
    int accepted = 0;
    // The size goes with the pointer because the input may hold zero bytes and need not end in
    // one.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const SpriteFileResult read = readExportedFile(bytes);
    if (const auto* file = std::get_if<SpriteFile>(&read)) {
        accepted |= kBasicAccepted;
        requireSpriteOfMode(file->sprite, file->mode);
        const std::string saved = ExportWriter(file->mode, file->sprite).text();
        const SpriteFileResult again = readExportedFile(saved);
        const auto* back = std::get_if<SpriteFile>(&again);
        require(back != nullptr, "the program's own form of an accepted file is accepted");
        require(back->mode == file->mode && back->sprite.cells == file->sprite.cells,
                "the program's own form reads back as the same sprite");
    } else {
        const FileRefusal& refusal = std::get<FileRefusal>(read);
        require(!refusal.reason.empty() && refusal.line >= 0, "a refusal says what is wrong");
    }

    for (int scale : {1, 3}) {
        const PictureResult picture = readPng(bytes, scale);
        if (const auto* p = std::get_if<Picture>(&picture)) {
            accepted |= kPictureAccepted;
            // Checked before the divisions below, which would cut a remainder off: at scale 3 a
            // width of 7 pixels would pass as 2 cells.
            require(p->widthPx % scale == 0 && p->heightPx % scale == 0, "a picture is whole cells");
            for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
                // Read without a mode, a picture may be larger than mode 13 holds.
                if (!isSpriteSize(mode, static_cast<float>(p->widthPx / scale),
                                  static_cast<float>(p->heightPx / scale)))
                    continue;
                const Sprite sprite = spriteFromPicture(*p, mode, scale);
                requireSpriteOfMode(sprite, mode);
                const PictureResult again = readPng(writePng(mode, sprite, scale), scale);
                require(std::holds_alternative<Picture>(again), "a picture the program writes is read back");
                require(spriteFromPicture(std::get<Picture>(again), mode, scale).cells == sprite.cells,
                        "a picture the program writes reads back as the same sprite");
            }
        }
    }
    return accepted;
}

} // namespace sprite::fuzz
