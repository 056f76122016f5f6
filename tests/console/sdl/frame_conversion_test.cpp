#include "console/sdl/frame_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite {
namespace {

// A 3 x 2 frame of four colours, drawn into a buffer of 8 x 6 pixels whose rows have two
// spare pixels, so that a pixel drawn outside its place, or a row at the wrong pitch, shows.
class DrawFrameScaled : public ::testing::Test {
protected:
    static constexpr int kBufferWidth = 8;
    static constexpr int kBufferHeight = 6;
    static constexpr int kPitchPixels = kBufferWidth + 2;

    std::string draw(const PixelRect& place)
    {
        PixelTable table{};
        table[1] = 'a';
        table[7] = 'b';
        table[255] = 'c';
        table[0] = 'd';
        const Frame frame{3, 2, {1, 0, 7, 255, 7, 1}};
        std::vector<std::uint32_t> buffer(kPitchPixels * kBufferHeight, '.');
        drawFrameScaled(frame, table, place, buffer.data(), kPitchPixels * 4);
        std::string picture;
        for (int y = 0; y < kBufferHeight; ++y) {
            for (int x = 0; x < kPitchPixels; ++x)
                picture += static_cast<char>(buffer[static_cast<std::size_t>(y * kPitchPixels + x)]);
            picture += '\n';
        }
        return picture;
    }
};

TEST_F(DrawFrameScaled, EachPixelThroughTheTableOntoItsSquareAndNothingElse)
{
    // At scale 1, one pixel in from the left and the top.
    EXPECT_EQ(draw({1, 1, 3, 2}), "..........\n"
                                  ".adb......\n"
                                  ".cba......\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n");
    // At scale 2, at the buffer's corner.
    EXPECT_EQ(draw({0, 0, 6, 4}), "aaddbb....\n"
                                  "aaddbb....\n"
                                  "ccbbaa....\n"
                                  "ccbbaa....\n"
                                  "..........\n"
                                  "..........\n");
    // Shrunk to fewer pixels than the frame has, the nearest frame pixel of each.
    EXPECT_EQ(draw({2, 0, 2, 1}), "..ad......\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n"
                                  "..........\n");
    // Nothing at all for an empty place, as a minimised window has.
    std::string untouched;
    for (int y = 0; y < kBufferHeight; ++y)
        untouched += std::string(kPitchPixels, '.') + "\n";
    EXPECT_EQ(draw({0, 0, 0, 0}), untouched);
}

} // namespace
} // namespace sprite
