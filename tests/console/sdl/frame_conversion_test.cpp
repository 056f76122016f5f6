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

} // namespace
} // namespace sprite
