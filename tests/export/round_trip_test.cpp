/*
 * Checks that nothing is lost when sprites are written in the export format, read back and written
 * again. The first written text is the reference, and the text made after the trip must equal it
 * byte for byte. Two of the tests hand a check to forEverySprite, which feeds it generated
 * sprites: one sends them through the editor's painting, the other through a PNG picture. The
 * third builds whole sets with numberedSet and also compares the set that was read with the one
 * that was written.
 */
#include "console/console.h"
#include "console/rounding.h"
#include "console/scripted_device.h"
#include "editor/editor_loop.h"
#include "editor/editor_screen.h"
#include "editor/sprite_names.h"
#include "export/export_reader.h"
#include "export/export_writer.h"
#include "export/png_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sprite {
namespace {

// Every size the grid-size chooser gives, and beyond it the edges of the mode's sizes:
// each side as long as the screen with the other the shortest, and the whole screen
// (320 x 200 and 640 x 480), in both modes. Each sprite has cells drawn from the whole
// colour range of its mode. The seed is fixed, so a failure names a sprite that can be
// made again.
template <typename Check>
void forEverySprite(Check check)
{
    // One generator serves both modes and all sizes, so a sprite's cells depend on those drawn
    // before it: adding or reordering a size changes the later sprites. Each call starts again
    // from the seed, so both tests see the same sprites.
    std::mt19937 random(20261223);
    for (ScreenMode mode : {ScreenMode::Screen13, ScreenMode::Screen12}) {
        std::vector<std::pair<int, int>> sizes;
        for (int width = kMinSpriteSide; width <= kMaxSpriteWidth; ++width)
            for (int height = kMinSpriteSide; height <= kMaxSpriteHeight; ++height)
                sizes.emplace_back(width, height);
        const int widest = toInteger(largestSprite(mode).width);
        const int tallest = toInteger(largestSprite(mode).height);
        sizes.insert(sizes.end(), {{widest, kMinSpriteSide}, {kMinSpriteSide, tallest}, {widest, tallest}});

        // Both bounds are inclusive, so colour 0 and the mode's highest colour can be drawn.
        std::uniform_int_distribution<int> colour(0, geometryOf(mode).highestColour);
        for (const auto& [width, height] : sizes) {
            Sprite sprite = Sprite::create(static_cast<float>(width), static_cast<float>(height));
            // Cells are addressed from 1, so the last column is width itself.
            for (int y = 1; y <= height; ++y)
                for (int x = 1; x <= width; ++x)
                    sprite.setCell(static_cast<float>(x), static_cast<float>(y), static_cast<float>(colour(random)));
            check(mode, sprite);
            // A failed ASSERT inside the check leaves only the check, not this loop. Stopping here
            // keeps one fault from being reported again for each later size.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Names the failing sprite in a message, for example "Screen13 3 x 2".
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
        // The streamed message is evaluated only when the assertion fails, so std::get finds the
        // refusal there and does not throw.
        ASSERT_TRUE(std::holds_alternative<SpriteFile>(read))
            << where(mode, sprite) << ": " << std::get<FileRefusal>(read).reason;
        const SpriteFile& file = std::get<SpriteFile>(read);
        EXPECT_EQ(file.mode, mode) << where(mode, sprite);

        // Opened as the program opens a file: the editor set up, the cells painted in.
        console.setMode(file.mode);
        // The session is given only the mode and the size. The colours reach it through
        // paintCells, so the comparison below depends on the painting too.
        EditorSession session(file.mode, GridSize{file.sprite.width, file.sprite.height});
        setUpEditor(console, session);
        paintCells(console, session, file.sprite);
        EXPECT_EQ(ExportWriter(session.mode(), session.sprite()).text(), saved) << where(mode, sprite);
    });
}

TEST(RoundTrip, ABasicFileThroughAPictureAndBackGivesTheSameBytes)
{
    // Kept outside the check and captured by reference, so the turn carries over between sprites:
    // 0 % 4 + 1 gives 1, then 2, 3, 4, and 4 % 4 + 1 gives 1 again.
    int scale = 0;
    forEverySprite([&](ScreenMode mode, const Sprite& sprite) {
        // The scales take turns, so every one is tried on some of the sizes.
        scale = scale % 4 + 1;
        const std::string saved = ExportWriter(mode, sprite).text();
        // A refusal would make std::get throw and so fail the test without its reason; the test
        // above prints that reason.
        const SpriteFile file = std::get<SpriteFile>(readExportedFile(saved));
        const PictureResult picture =
            readPng(writePng(file.mode, file.sprite, scale), scale, PictureUse::OneSprite, mode);
        ASSERT_TRUE(std::holds_alternative<Picture>(picture))
            << where(mode, sprite) << ": " << std::get<FileRefusal>(picture).reason;
        const Sprite back = spriteFromPicture(std::get<Picture>(picture), mode, scale);
        EXPECT_EQ(ExportWriter(mode, back).text(), saved) << where(mode, sprite) << " at scale " << scale;
    });
}

// A set of `count` sprites of one size, each named after the one before as the editor
// names a new sprite, and their cells drawn from the mode's colours.
SpriteSet numberedSet(ScreenMode mode, std::string_view firstName, int count, int width, int height)
{
    // Seeded anew in each call, so a set does not depend on the calls before it. Calls with the
    // same mode and size begin with the same cells: the first "frame" sprite below equals "Sword"
    // except in name.
    std::mt19937 random(20260104);
    std::uniform_int_distribution<int> colour(0, geometryOf(mode).highestColour);
    SpriteSet set;
    for (int n = 0; n < count; ++n) {
        Sprite sprite = Sprite::create(static_cast<float>(width), static_cast<float>(height));
        for (float y = 1; y <= sprite.height; ++y)
            for (float x = 1; x <= sprite.width; ++x)
                sprite.setCell(x, y, static_cast<float>(colour(random)));
        // The name is chosen before the sprite is added, against the names already in this set.
        std::string name = set.empty() ? std::string(firstName) : nextFreeName(set.back().name, set);
        set.push_back({std::move(name), std::move(sprite)});
    }
    return set;
}

TEST(RoundTrip, ASetThroughItsFileIsTheSameSetAndWrittenAgainTheSameBytes)
{
    // Appends without checking names. numberedSet sees only its own set, so the joined parts need
    // first names that cannot run into each other.
    const auto joined = [](SpriteSet a, const SpriteSet& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        ScreenMode mode;
        SpriteSet set;
    } cases[] = {
        {"one sprite named pic", ScreenMode::Screen13, numberedSet(ScreenMode::Screen13, "pic", 1, 3, 2)},
        {"one sprite named otherwise", ScreenMode::Screen12, numberedSet(ScreenMode::Screen12, "Sword", 1, 55, 22)},
        {"sprites of different sizes", ScreenMode::Screen13,
         joined(joined(numberedSet(ScreenMode::Screen13, "walk", 3, 16, 16),
                       numberedSet(ScreenMode::Screen13, "tile", 2, 2, 2)),
                numberedSet(ScreenMode::Screen13, "hero", 1, 55, 22))},
        {"names that begin with the file's keywords", ScreenMode::Screen13,
         joined(joined(numberedSet(ScreenMode::Screen13, "data2", 2, 3, 2),
                       numberedSet(ScreenMode::Screen13, "dim2", 2, 2, 3)),
                joined(numberedSet(ScreenMode::Screen13, "screen2", 1, 4, 4),
                       numberedSet(ScreenMode::Screen13, "rem2", 1, 2, 2)))},
        {"sprites as large as the screen beside small ones", ScreenMode::Screen12,
         joined(joined(numberedSet(ScreenMode::Screen12, "title", 1, 640, 480),
                       numberedSet(ScreenMode::Screen12, "tile", 2, 16, 16)),
                numberedSet(ScreenMode::Screen12, "bar", 1, 640, 2))},
        {"more than the example draws", ScreenMode::Screen12, numberedSet(ScreenMode::Screen12, "frame", 300, 55, 22)},
        {"a thousand sprites of 16 x 16", ScreenMode::Screen13,
         numberedSet(ScreenMode::Screen13, "walk", 1000, 16, 16)},
    };
    for (const auto& c : cases) {
        const std::string saved = ExportWriter(c.mode, c.set).text();
        const SetFileResult read = readExportedSet(saved);
        // Ends the whole test at the first refused set, while the EXPECT lines below let the
        // remaining cases run.
        ASSERT_TRUE(std::holds_alternative<SetFile>(read)) << c.name << ": " << std::get<FileRefusal>(read).reason;
        const SetFile& file = std::get<SetFile>(read);
        // Comparing bytes alone would miss anything the writer leaves out both times. The
        // parentheses keep the comma within the braces from splitting the macro's arguments.
        EXPECT_EQ(file, (SetFile{c.mode, c.set})) << c.name;
        EXPECT_EQ(ExportWriter(file.mode, file.set).text(), saved) << c.name;
    }
}

} // namespace
} // namespace sprite
