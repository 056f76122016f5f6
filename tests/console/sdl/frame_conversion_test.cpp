#include "console/sdl/frame_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sprite {
namespace {

TEST(FrameConversion, IndicesGoThroughThePaletteIntoRowsOfAnyPitch)
{
    Palette palette{};
    palette[0] = {0, 0, 0};
    palette[1] = {0x12, 0x34, 0x56};
    palette[7] = {0xAA, 0xAA, 0xAA};
    palette[255] = {0xFF, 0x80, 0x01};
    const Frame frame{3,
                      2,
                      {
                          1,
                          0,
                          7,
                          255,
                          7,
                          1,
                      }};
    // Two spare pixels at the end of each row, as a texture's pitch may have.
    constexpr int pitchPixels = 5;
    std::vector<std::uint32_t> out(pitchPixels * 2, 0xDEADBEEF);
    convertFrameToArgb(frame, toArgbPalette(palette), out.data(), pitchPixels * 4);

    const std::uint32_t X = 0xDEADBEEF;
    const std::vector<std::uint32_t> expected{
        0xFF123456, 0xFF000000, 0xFFAAAAAA, X, X, 0xFFFF8001, 0xFFAAAAAA, 0xFF123456, X, X,
    };
    EXPECT_EQ(out, expected);
}

TEST(FrameConversion, FramePlacementUsesTheLargestWholeScaleCentred)
{
    struct Case {
        int frameW, frameH, drawableW, drawableH;
        PixelRect expected;
    };
    const Case cases[] = {
        {320, 200, 960, 600, {0, 0, 960, 600}},        // exactly 3x
        {320, 200, 1000, 640, {20, 20, 960, 600}},     // 3x with a border all round
        {640, 480, 960, 600, {160, 60, 640, 480}},     // 1x in a window made for 320 x 200
        {320, 200, 1920, 1080, {160, 40, 1600, 1000}}, // 5x on a full HD screen
        {640, 480, 1920, 1080, {320, 60, 1280, 960}},  // 2x on a full HD screen
        {320, 200, 641, 401, {0, 0, 640, 400}},        // an odd pixel left over goes right and down
        {640, 480, 320, 480, {0, 120, 320, 240}},      // smaller than 1x: shrunk to the width
        {640, 480, 640, 240, {160, 0, 320, 240}},      // smaller than 1x: shrunk to the height
        {320, 200, 0, 0, {0, 0, 0, 0}},                // a minimised window
    };
    for (const Case& c : cases) {
        const PixelRect r = placeFrame(c.frameW, c.frameH, c.drawableW, c.drawableH);
        EXPECT_EQ(r, c.expected) << c.frameW << "x" << c.frameH << " in " << c.drawableW << "x" << c.drawableH
                                 << ": got " << r.x << "," << r.y << " " << r.widthPx << "x" << r.heightPx;
    }
}

} // namespace
} // namespace sprite
