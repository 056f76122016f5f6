/*
 * Checks the PNG writer, the PNG reader and the step that turns a picture into palette numbers.
 * Pictures from the program's own writer must come back with the same numbers, even where several
 * numbers share one colour. For the formats other programs use, the tests build files with libpng
 * from plain samples and expect the nearest VGA colour for each pixel, with 0 for fully
 * transparent ones. The last test damages or missizes pictures and compares the reasons for
 * refusal.
 */
#include "console/vga_palette.h"
#include "export/png_picture.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

namespace sprite {
namespace {

// A PNG made by libpng straight from samples, so that the reader meets the formats other
// programs write. Samples are given one per channel, row by row, at the file's bit depth.
struct TestPng {
    int widthPx = 2;
    int heightPx = 2;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<unsigned> samples;
    // Written to the file only when it is not empty; a palette image needs it filled before
    // encoding.
    std::vector<Rgb> palette;
    // One value per palette entry from entry 0 on. It may be shorter than the palette, and the
    // entries beyond it are opaque.
    std::vector<std::uint8_t> paletteAlpha;
    int transparentSample = -1; // a grey or RGB image's one transparent colour (tRNS), its grey or red=green=blue
};

// Makes the pictures without a palette. The samples must number width * height * channels, because
// the packing indexes them without a check.
TestPng image(int widthPx, int heightPx, int colourType, int bitDepth, bool interlaced, std::vector<unsigned> samples,
              int transparentSample = -1)
{
    TestPng png;
    png.widthPx = widthPx;
    png.heightPx = heightPx;
    png.colourType = colourType;
    png.bitDepth = bitDepth;
    png.interlaced = interlaced;
    png.samples = std::move(samples);
    png.transparentSample = transparentSample;
    return png;
}

void appendBytes(png_structp png, png_bytep data, std::size_t length)
{
    // libpng calls this for each piece of output; the pointer is the string handed to
    // png_set_write_fn, which must outlive the writing.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

int channelsOf(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    // Palette images come here: one sample a pixel, its index.
    default: return 1;
    }
}

// The samples packed as PNG rows: big-endian 16-bit samples, or sub-byte samples from the
// high bits down.
std::vector<std::vector<png_byte>> packedRows(const TestPng& t)
{
    const int perRow = t.widthPx * channelsOf(t.colourType);
    std::vector<std::vector<png_byte>> rows;
    for (int y = 0; y < t.heightPx; ++y) {
        // Rounded up to whole bytes: two 1-bit samples take (2 + 7) / 8 = 1 byte. The bytes start
        // at zero because the smaller samples are added with an OR.
        std::vector<png_byte> row(static_cast<std::size_t>((perRow * t.bitDepth + 7) / 8), 0);
        for (int i = 0; i < perRow; ++i) {
            const unsigned v = t.samples[static_cast<std::size_t>(y * perRow + i)];
            if (t.bitDepth == 16) {
                row[static_cast<std::size_t>(2 * i)] = static_cast<png_byte>(v >> 8);
                row[static_cast<std::size_t>(2 * i + 1)] = static_cast<png_byte>(v & 0xFF);
            } else {
                const int bit = i * t.bitDepth;
                // The first sample takes the highest bits. At 4 bits, sample 0 is shifted by 8 - 4
                // - 0 = 4 and sample 1 by 8 - 4 - 4 = 0; at 8 bits the shift is always 0. A sample
                // too large for its depth would run into its neighbour.
                row[static_cast<std::size_t>(bit / 8)] |= static_cast<png_byte>(v << (8 - t.bitDepth - bit % 8));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

std::string encoded(const TestPng& t)
{
    std::string bytes;
    std::vector<std::vector<png_byte>> rows = packedRows(t);
    std::vector<png_bytep> rowPointers;
    // The loop takes references because the pointers must lead into rows itself, which stays alive
    // and unchanged until the image is written.
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    std::vector<png_color> colours;
    for (const Rgb& c : t.palette)
        colours.push_back({c.r, c.g, c.b});

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to here. The strings and vectors are built before
    // this point, so such a jump passes over no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test picture";
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(t.widthPx), static_cast<png_uint_32>(t.heightPx), t.bitDepth,
                 t.colourType, t.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (!t.paletteAlpha.empty())
        png_set_tRNS(png, info, t.paletteAlpha.data(), static_cast<int>(t.paletteAlpha.size()), nullptr);
    // Zero is a valid transparent sample, so -1 stands for none.
    if (t.transparentSample >= 0) {
        const auto v = static_cast<png_uint_16>(t.transparentSample);
        // The value is set for red, green, blue and grey alike, so the same code serves grey and
        // RGB images; the leading 0 is the palette index, which neither uses.
        png_color_16 colour{0, v, v, v, v};
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // Writes out what was set in info, so the palette and the transparency must be in place by
    // now.
    png_write_info(png, info);
    // Takes the whole image at once and makes the several passes of an interlaced file by itself.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The sprite the bytes give in the mode, or a failure with the refusal.
std::vector<std::vector<int>> spriteRows(const std::string& bytes, ScreenMode mode = ScreenMode::Screen13,
                                         int scale = 1)
{
    // The scale is needed twice: the reader checks the pixel size against it, and the conversion
    // uses it to get from pixels to cells.
    const PictureResult result = readPng(bytes, scale);
    if (const auto* refusal = std::get_if<FileRefusal>(&result)) {
        ADD_FAILURE() << "refused: " << refusal->reason;
        return {};
    }
    return test::cellRows(spriteFromPicture(std::get<Picture>(result), mode, scale));
}

TEST(PngPicture, TheWrittenPictureIsIndexedWithTheModesPaletteAndKeepsEveryNumber)
{
    // 0, 16 and 248 are all black in the VGA palette, 15 and 31 both white.
    const std::vector<std::vector<int>> rows = {
        {0, 16, 248, 255},
        {15, 31, 40, 7},
    };
    const std::string bytes = writePng(ScreenMode::Screen13, test::spriteOf(rows));
    // Getting 16 and 248 back, and not 0, shows that the numbers travel as palette indices and are
    // not looked up again by colour.
    EXPECT_EQ(spriteRows(bytes), rows);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // This libpng call reads the header only, which is enough for the format and the palette size.
    // What it allocates is released by png_image_free.
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.colormap_entries, 256u);
    EXPECT_NE(image.format & PNG_FORMAT_FLAG_COLORMAP, 0u);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "colour 0 must be opaque";
    png_image_free(&image);

    const std::string screen12 = writePng(ScreenMode::Screen12, test::spriteOf({{0, 15}, {7, 12}}));
    // The structure is cleared and given its version again before a second use, as libpng
    // requires.
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, screen12.data(), screen12.size()));
    EXPECT_EQ(image.colormap_entries, 16u);
    png_image_free(&image);
    EXPECT_EQ(spriteRows(screen12, ScreenMode::Screen12), (std::vector<std::vector<int>>{{0, 15}, {7, 12}}));
}

TEST(PngPicture, AScaledPictureHasCellsOfNByNPixelsAndReadsBackAtTheSameScale)
{
    const std::vector<std::vector<int>> rows = {
        {1, 2, 3},
        {4, 5, 6},
    };
    const std::string bytes = writePng(ScreenMode::Screen13, test::spriteOf(rows), 4);
    const PictureResult result = readPng(bytes, 4);
    ASSERT_TRUE(std::holds_alternative<Picture>(result));
    const Picture& picture = std::get<Picture>(result);
    EXPECT_EQ(picture.widthPx, 12);
    EXPECT_EQ(picture.heightPx, 8);
    // Each pixel must carry the number of the cell it lies in: pixel (5, 3) belongs to column 5 /
    // 4 = 1 and row 3 / 4 = 0, which holds 2.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(picture.at(x, y).paletteIndex,
                      rows[static_cast<std::size_t>(y / 4)][static_cast<std::size_t>(x / 4)])
                << x << ", " << y;
    EXPECT_EQ(spriteRows(bytes, ScreenMode::Screen13, 4), rows);
}

struct FormatCase {
    const char* name;
    TestPng png;
    std::vector<std::vector<int>> expected; // in Screen13
};

TEST(PngPicture, EveryKindOfPngLoadsAndMapsToTheNearestColour)
{
    // Four pixels: black, white, the VGA red (170, 0, 0) = 4, and a colour near the VGA
    // bright blue (85, 85, 255) = 9.
    const std::vector<std::vector<int>> colours = {{0, 15}, {4, 9}};
    // The same two columns in both rows: the lowest grey is black and the highest is white at each
    // depth.
    const std::vector<std::vector<int>> greys = {{0, 15}, {0, 15}};
    // Multiplying by 257 repeats an 8-bit value in both bytes of a 16-bit sample, so 170 * 257 is
    // the same red and 255 * 257 is 65535. An alpha of 128 or even 1 still counts as a visible
    // colour; only alpha 0 gives cell colour 0. In the 4-bit grey case the sample 10 would be 10 *
    // 17 = 170, VGA colour 7, but it is named transparent and becomes 0, while 5 * 17 = 85 gives
    // 8.
    const std::vector<FormatCase> cases = {
        {"RGB 8-bit", image(2, 2, PNG_COLOR_TYPE_RGB, 8, false, {0, 0, 0, 255, 255, 255, 170, 0, 0, 90, 80, 250}),
         colours},
        {"RGB 16-bit",
         image(2, 2, PNG_COLOR_TYPE_RGB, 16, false,
               {0, 0, 0, 65535, 65535, 65535, 170 * 257, 0, 0, 90 * 257, 80 * 257, 250 * 257}),
         colours},
        {"RGBA 8-bit",
         image(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false,
               {0, 0, 0, 255, 255, 255, 255, 255, 170, 0, 0, 128, 90, 80, 250, 1}),
         colours},
        {"RGBA 16-bit interlaced",
         image(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16, true,
               {0, 0, 0, 65535, 65535, 65535, 65535, 65535, 170 * 257, 0, 0, 65535, 90 * 257, 80 * 257, 250 * 257,
                65535}),
         colours},
        {"RGB 8-bit interlaced",
         image(2, 2, PNG_COLOR_TYPE_RGB, 8, true, {0, 0, 0, 255, 255, 255, 170, 0, 0, 90, 80, 250}), colours},
        {"grey 1-bit", image(2, 2, PNG_COLOR_TYPE_GRAY, 1, false, {0, 1, 0, 1}), greys},
        {"grey 2-bit", image(2, 2, PNG_COLOR_TYPE_GRAY, 2, false, {0, 3, 0, 3}), greys},
        {"grey 4-bit", image(2, 2, PNG_COLOR_TYPE_GRAY, 4, true, {0, 15, 0, 15}), greys},
        {"grey 8-bit, the VGA greys", image(2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {0, 255, 170, 85}), {{0, 15}, {7, 8}}},
        {"grey 16-bit",
         image(2, 2, PNG_COLOR_TYPE_GRAY, 16, false, {0, 65535, 170 * 257, 85 * 257}),
         {{0, 15}, {7, 8}}},
        {"grey and alpha 8-bit",
         image(2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {0, 255, 255, 255, 255, 0, 170, 255}),
         {{0, 15}, {0, 7}}},
        {"grey 4-bit with a transparent grey",
         image(2, 2, PNG_COLOR_TYPE_GRAY, 4, false, {15, 10, 10, 5}, 10),
         {{15, 0}, {0, 8}}},
        {"RGB 16-bit with a transparent colour",
         image(2, 2, PNG_COLOR_TYPE_RGB, 16, false, {65535, 65535, 65535, 4369, 4369, 4369, 0, 0, 0, 4369, 4369, 4369},
               4369),
         {{15, 0}, {0, 0}}},
        {"grey and alpha 16-bit",
         image(2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {0, 65535, 65535, 65535, 65535, 0, 170 * 257, 65535}),
         {{0, 15}, {0, 7}}},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(spriteRows(encoded(c.png)), c.expected) << c.name;
}

TEST(PngPicture, APaletteImageKeepsItsNumbersWhereThePaletteIsTheVgaOnes)
{
    const Palette vga = vgaPalette(ScreenMode::Screen13);
    // The field left out at the end keeps its -1, so no transparent sample is written.
    TestPng png{4, 2, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 16, 248, 255, 15, 31, 40, 7}, {}, {}};
    png.palette.assign(vga.begin(), vga.end());
    EXPECT_EQ(spriteRows(encoded(png)), (std::vector<std::vector<int>>{{0, 16, 248, 255}, {15, 31, 40, 7}}));

    // In Screen12 a number above 15 has no entry of its own: it goes by its colour.
    png.samples = {0, 16, 9, 31, 15, 40, 12, 7};
    // 16 becomes 0 and 31 becomes 15 because their colours are the same, and 40 goes to 4 as the
    // closest of the sixteen; 9, 15, 12 and 7 keep their numbers.
    EXPECT_EQ(spriteRows(encoded(png), ScreenMode::Screen12),
              (std::vector<std::vector<int>>{{0, 0, 9, 15}, {15, 4, 12, 7}}));

    // A 4-bit palette image of the first 16 VGA entries, with one entry made transparent.
    TestPng small{2, 2, PNG_COLOR_TYPE_PALETTE, 4, true, {3, 14, 5, 9}, {}, {255, 255, 255, 255, 255, 0}};
    small.palette.assign(vga.begin(), vga.begin() + 16);
    EXPECT_EQ(spriteRows(encoded(small), ScreenMode::Screen12), (std::vector<std::vector<int>>{{3, 14}, {0, 9}}));
}

TEST(PngPicture, APaletteImageWithOtherColoursIsMappedByItsColours)
{
    // Entry 0 white, 1 black, 2 the VGA green (0, 170, 0), 3 near yellow.
    TestPng png{
        2, 2, PNG_COLOR_TYPE_PALETTE, 2, false, {0, 1, 2, 3}, {{255, 255, 255}, {0, 0, 0}, {0, 170, 0}, {250, 250, 90}},
        {}};
    // The indices 0 to 3 must not survive as numbers here: index 0 is white in this palette and
    // has to become 15.
    EXPECT_EQ(spriteRows(encoded(png)), (std::vector<std::vector<int>>{{15, 0}, {2, 14}}));
}

TEST(PngPicture, TheNearestColourIsTheLowestNumberedExactMatchOrTheClosest)
{
    struct Case {
        Rgb colour;
        ScreenMode mode;
        int expected;
    };
    // Where several entries match exactly the lowest number wins, so black gives 0. The mode
    // limits the choice: (0, 0, 113) has a close entry at 104, but among sixteen colours the
    // nearest is 1, with blue 170 being 57 away and black 113.
    const Case cases[] = {
        {{0, 0, 0}, ScreenMode::Screen13, 0},        // also 16 and 248 to 255
        {{255, 255, 255}, ScreenMode::Screen13, 15}, // also 31
        {{255, 85, 85}, ScreenMode::Screen13, 12},
        {{250, 90, 80}, ScreenMode::Screen13, 12},
        {{1, 1, 1}, ScreenMode::Screen13, 0},
        {{0, 0, 113}, ScreenMode::Screen13, 104}, // a dark blue of the upper palette
        {{0, 0, 113}, ScreenMode::Screen12, 1},   // not in the 16 colours of Screen12
        {{255, 255, 255}, ScreenMode::Screen12, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestColour(c.colour, c.mode), c.expected)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
}

TEST(PngPicture, RefusesWhatIsNoSpritePicture)
{
    const std::string good = writePng(ScreenMode::Screen13, test::spriteOf({{1, 2, 3}, {4, 5, 6}}));
    std::string badCrc = good;
    const std::size_t idat = good.find("IDAT");
    // A PNG chunk has its length in the four bytes before its type, highest byte first. The lower
    // two are enough for the little data of a 3 x 2 picture.
    const std::size_t idatLength = (std::size_t(std::uint8_t(good[idat - 2])) << 8) | std::uint8_t(good[idat - 1]);
    // Past the four letters of the type and the data lies the checksum. Changing one of its bytes
    // leaves the image data whole, so only the checksum can be at fault.
    badCrc[idat + 4 + idatLength] ^= 0x55;
    TestPng tooWide{56, 2, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(112, 0), {}, {}};
    TestPng tooHigh{2, 23, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(46, 0), {}, {}};
    TestPng tooSmall{1, 2, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(2, 0), {}, {}};
    // At 1 bit a pixel this is 750 * 400 = 300000 bytes even before compression, below the limit
    // on file size, so the refusal has to come from the dimensions.
    TestPng huge{6000, 400, PNG_COLOR_TYPE_GRAY, 1, false, std::vector<unsigned>(6000 * 400, 0), {}, {}};

    struct Case {
        const char* name;
        std::string bytes;
        int scale;
        std::string reason;
    };
    // The cuts follow the PNG layout: 33 bytes are the 8 of the signature and the 25 of the header
    // chunk, and the last 12 are the empty end chunk. At a scale of 2, a width of 3 pixels is one
    // and a half cells. The oversized file is a good picture with zeros added, so its length alone
    // is the reason.
    const std::vector<Case> cases = {
        {"not a PNG", "SCREEN 13\r\n", 1, "not a PNG picture"},
        {"empty", "", 1, "not a PNG picture"},
        {"too wide", encoded(tooWide), 1,
         "the picture is 56 x 2 pixels; a sprite is 2 to 55 cells wide and 2 to 22 high, a pixel a cell"},
        {"too high", encoded(tooHigh), 1,
         "the picture is 2 x 23 pixels; a sprite is 2 to 55 cells wide and 2 to 22 high, a pixel a cell"},
        {"too small", encoded(tooSmall), 1,
         "the picture is 1 x 2 pixels; a sprite is 2 to 55 cells wide and 2 to 22 high, a pixel a cell"},
        {"huge", encoded(huge), 1,
         "the picture is 6000 x 400 pixels; a sprite is 2 to 55 cells wide and 2 to 22 high, a pixel a cell"},
        {"not whole cells", good, 2,
         "the picture is 3 x 2 pixels; at a scale of 2 it must be whole cells of 2 x 2 pixels, 2 to 55 cells wide "
         "and 2 to 22 high"},
        {"a damaged checksum", badCrc, 1, "a broken PNG picture: IDAT: CRC error"},
        {"cut after the header", good.substr(0, 33), 1, "a broken PNG picture: the file ends early"},
        {"cut in the image data", good.substr(0, good.find("IDAT") + 10), 1,
         "a broken PNG picture: the file ends early"},
        {"without its end chunk", good.substr(0, good.size() - 12), 1, "a broken PNG picture: the file ends early"},
        {"larger than any sprite picture", good + std::string(kMaxPictureFileBytes, '\0'), 1,
         "larger than 1 MiB, which no sprite picture is"},
    };
    for (const Case& c : cases) {
        const PictureResult result = readPng(c.bytes, c.scale);
        const auto* refusal = std::get_if<FileRefusal>(&result);
        if (!refusal) {
            ADD_FAILURE() << c.name << ": read without a refusal";
            continue;
        }
        // A picture has no lines, so its refusals carry 0, the value for the file as a whole.
        EXPECT_EQ(refusal->line, 0) << c.name;
        EXPECT_EQ(refusal->reason, c.reason) << c.name;
    }
}

} // namespace
} // namespace sprite
