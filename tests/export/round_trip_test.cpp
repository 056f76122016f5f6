#include "console/console.h"
#include "console/rounding.h"
#include "console/scripted_device.h"
#include "editor/editor_loop.h"
#include "editor/editor_screen.h"
#include "export/export_reader.h"
#include "export/export_writer.h"
#include "export/png_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace sprite {
namespace {

// Every size a sprite can have, in both modes, each with cells drawn from the whole
// colour range of its mode. The seed is fixed, so a failure names a sprite that can be
// made again.
template <typename Check>
void forEverySprite(Check check)
{
    std::mt19937 random(20261223);
    for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        std::uniform_int_distribution<int> colour(0, geometryOf(mode).highestColour);
        for (int width = kMinSpriteSide; width <= kMaxSpriteWidth; ++width)
            for (int height = kMinSpriteSide; height <= kMaxSpriteHeight; ++height) {
                Sprite sprite = Sprite::create(static_cast<float>(width), static_cast<float>(height));
                for (int y = 1; y <= height; ++y)
                    for (int x = 1; x <= width; ++x)
                        sprite.setCell(static_cast<float>(x), static_cast<float>(y),
                                       static_cast<float>(colour(random)));
                check(mode, sprite);
                if (::testing::Test::HasFailure())
                    return;
            }
    }
}

std::string where(ScreenMode mode, const Sprite& sprite)
{
    return std::string(mode == ScreenMode::Screen13 ? "Screen13 " : "Screen12 ") +
           std::to_string(toInteger(sprite.width)) + " x " + std::to_string(toInteger(sprite.height));
}

TEST(RoundTrip, AnExportedFileOpenedInTheEditorAndSavedGivesTheSameBytes)
{
    ScriptedDevice device;
    Console console(device);
    forEverySprite([&](ScreenMode mode, const Sprite& sprite) {
        const std::string saved = ExportWriter(mode, sprite).text();
        const SpriteFileResult read = readExportedFile(saved);
        ASSERT_TRUE(std::holds_alternative<SpriteFile>(read))
            << where(mode, sprite) << ": " << std::get<FileRefusal>(read).reason;
        const SpriteFile& file = std::get<SpriteFile>(read);
        EXPECT_EQ(file.mode, mode) << where(mode, sprite);

        // Opened as the program opens a file: the editor set up, the cells painted in.
        console.setMode(file.mode);
        EditorSession session(file.mode, GridSize{file.sprite.width, file.sprite.height});
        setUpEditor(console, session);
        paintCells(console, session, file.sprite);
        EXPECT_EQ(ExportWriter(session.mode(), session.sprite()).text(), saved) << where(mode, sprite);
    });
}

TEST(RoundTrip, ABasicFileThroughAPictureAndBackGivesTheSameBytes)
{
    int scale = 0;
    forEverySprite([&](ScreenMode mode, const Sprite& sprite) {
        // The scales take turns, so every one is tried on some of the sizes.
        scale = scale % 4 + 1;
        const std::string saved = ExportWriter(mode, sprite).text();
        const SpriteFile file = std::get<SpriteFile>(readExportedFile(saved));
        const PictureResult picture = readPng(writePng(file.mode, file.sprite, scale), scale);
        ASSERT_TRUE(std::holds_alternative<Picture>(picture))
            << where(mode, sprite) << ": " << std::get<FileRefusal>(picture).reason;
        const Sprite back = spriteFromPicture(std::get<Picture>(picture), mode, scale);
        EXPECT_EQ(ExportWriter(mode, back).text(), saved) << where(mode, sprite) << " at scale " << scale;
    });
}

} // namespace
} // namespace sprite
