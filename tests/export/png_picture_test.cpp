/*
 * Tests sprite pictures and sprite sheets as PNG, in both directions. Sprites and sets are written
 * with writePng and writeSheet and read back with readPng, while pictures in many other PNG
 * formats are built with libpng by encoded() and sent through the same reader. readPng gives
 * either a Picture or a FileRefusal, and spriteFromPicture turns the picture into colour numbers
 * for a screen mode. A sheet also carries a text, from which placesFromSheetText works out where
 * each sprite lies, or says why it cannot. Refusals are compared word for word.
 */
#include "console/vga_palette.h"
#include "editor/sprite_names.h"
#include "export/png_picture.h"
#include "export/sprite_sheet.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <optional>
#include <string>
#include <vector>

namespace sprite {
namespace {

// A PNG made by libpng straight from samples, so that the reader meets the formats other
// programs write. Samples are given one per channel, row by row, at the file's bit depth.
struct TestPng {
    // The order of these fields matters: palette images and the oversized pictures below are
    // filled by position in braces, and they stop before transparentSample, which then stays -1,
    // meaning none.
    int widthPx = 2;
    int heightPx = 2;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<unsigned> samples;
    std::vector<Rgb> palette;
    // One alpha per palette entry, starting at entry 0. The list may be shorter than the palette;
    // PNG takes the entries past its end as opaque.
    std::vector<std::uint8_t> paletteAlpha;
    int transparentSample = -1; // a grey or RGB image's one transparent colour (tRNS), its grey or red=green=blue
};

// For images without a palette; palette images are built as a TestPng directly.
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

// libpng delivers the file in pieces. The io pointer is the string that encoded() registers with
// png_set_write_fn, so the pieces add up there to the whole file.
void appendBytes(png_structp png, png_bytep data, std::size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

int channelsOf(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    // Palette images end up here: their one sample per pixel is the number of a palette entry.
    default: return 1;
    }
}

// The samples packed as PNG rows: big-endian 16-bit samples, or sub-byte samples from the
// high bits down.
std::vector<std::vector<png_byte>> packedRows(const TestPng& t)
{
    // Counted in samples, not pixels: a row of 2 RGBA pixels has 8. The samples vector must hold
    // this many for each row, since it is indexed without a check.
    const int perRow = t.widthPx * channelsOf(t.colourType);
    std::vector<std::vector<png_byte>> rows;
    for (int y = 0; y < t.heightPx; ++y) {
        // Rounded up to whole bytes, as PNG starts each row on a byte: two 1-bit samples need (2 +
        // 7) / 8 = 1. The zero fill is needed because smaller samples are merged in with OR.
        std::vector<png_byte> row(static_cast<std::size_t>((perRow * t.bitDepth + 7) / 8), 0);
        for (int i = 0; i < perRow; ++i) {
            const unsigned v = t.samples[static_cast<std::size_t>(y * perRow + i)];
            if (t.bitDepth == 16) {
                row[static_cast<std::size_t>(2 * i)] = static_cast<png_byte>(v >> 8);
                row[static_cast<std::size_t>(2 * i + 1)] = static_cast<png_byte>(v & 0xFF);
            } else {
                const int bit = i * t.bitDepth;
                // At 4 bits, sample 0 shifts by 4 into the high half of byte 0, and sample 1,
                // starting at bit 4, shifts by 8 - 4 - 4 = 0 into the low half. At 8 bits the
                // shift is 0 throughout. A value too large for its depth would run into the bits
                // of the sample before it.
                row[static_cast<std::size_t>(bit / 8)] |= static_cast<png_byte>(v << (8 - t.bitDepth - bit % 8));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// With a sheet's text, when one is given, before the image data or after it.
std::string encoded(const TestPng& t, std::string setText = {}, bool textAfterImage = false)
{
    std::string bytes;
    // Owns the bytes that rowPointers point into, so it must stay alive and unchanged until the
    // image is written.
    std::vector<std::vector<png_byte>> rows = packedRows(t);
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows)
        rowPointers.push_back(row.data());
    std::vector<png_color> colours;
    for (const Rgb& c : t.palette)
        colours.push_back({c.r, c.g, c.b});

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error handler was passed above, so a libpng error in the calls below jumps back to this
    // point. The caller then gets an empty string along with the recorded failure.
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
    // A palette image passes a list of alphas, whereas a grey or RGB image passes one colour
    // through the last argument, as the next step does.
    if (!t.paletteAlpha.empty())
        png_set_tRNS(png, info, t.paletteAlpha.data(), static_cast<int>(t.paletteAlpha.size()), nullptr);
    if (t.transparentSample >= 0) {
        const auto v = static_cast<png_uint_16>(t.transparentSample);
        // The fields are the palette index, red, green, blue and grey. Setting the last four alike
        // serves grey and RGB images with the same code, but limits RGB to a transparent colour
        // whose channels are equal.
        png_color_16 colour{0, v, v, v, v};
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // png_text takes pointers to non-const characters, hence this copy of the keyword and the
    // setText parameter taken by value.
    std::string key = kSheetTextKeyword;
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_zTXt;
    text.key = key.data();
    text.text = setText.data();
    text.text_length = setText.size();
    if (!setText.empty() && !textAfterImage)
        png_set_text(png, info, &text, 1);
    // A text set before this call is written ahead of the image data. One set after the image goes
    // out with png_write_end, which is why info is passed there again.
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    if (!setText.empty() && textAfterImage)
        png_set_text(png, info, &text, 1);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The sprite the bytes give in the mode, or a failure with the refusal.
std::vector<std::vector<int>> spriteRows(const std::string& bytes, ScreenMode mode = ScreenMode::Screen13,
                                         int scale = 1)
{
    // The scale is used twice, here to check the size and below to gather pixels into cells, so
    // both calls must get the same one.
    const PictureResult result = readPng(bytes, scale);
    if (const auto* refusal = std::get_if<FileRefusal>(&result)) {
        ADD_FAILURE() << "refused: " << refusal->reason;
        // Empty rows differ from what the callers expect, so the comparison fails as well and the
        // test goes on to its next case.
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
    // Equal colours are the point of these rows: matching by colour would turn 16 and 248 into 0,
    // and 31 into 15. Getting them back shows that the numbers come from the palette indices.
    const std::string bytes = writePng(ScreenMode::Screen13, test::spriteOf(rows));
    EXPECT_EQ(spriteRows(bytes), rows);

    // Reads only the header through libpng's simplified interface, to see the file independently
    // of readPng. The version must be set before the call, and png_image_free releases the reader
    // because no finishing read follows.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.colormap_entries, 256u);
    EXPECT_NE(image.format & PNG_FORMAT_FLAG_COLORMAP, 0u);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "colour 0 must be opaque";
    png_image_free(&image);

    const std::string screen12 = writePng(ScreenMode::Screen12, test::spriteOf({{0, 15}, {7, 12}}));
    // Cleared so that nothing from the first picture carries over into the second read.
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
    // Integer division maps a pixel to its cell: pixel (5, 6) is row 6 / 4 = 1, column 5 / 4 = 1,
    // the cell holding 5.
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
    // The low-depth greys use only their lowest and highest sample. The highest means white
    // whatever the depth, be it 1, 3 or 15, so the same result is expected for each.
    const std::vector<std::vector<int>> greys = {{0, 15}, {0, 15}};
    // Multiplying by 257 repeats a byte in both halves of a 16-bit sample, so 170 * 257 is the
    // 16-bit form of 170 and 255 becomes 65535. Alpha counts only when it is 0: red at alpha 128
    // still gives 4 and the blue at alpha 1 still gives 9, but white at alpha 0 gives 0. A sample
    // equal to the transparent one also gives 0; the 4-bit grey 10 would otherwise be 10 * 17 =
    // 170, colour 7, just as 5 is 85, colour 8.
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
    TestPng png{4, 2, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 16, 248, 255, 15, 31, 40, 7}, {}, {}};
    // With the VGA colours as its palette, each entry has the colour of the same number, so 16,
    // 248 and 31 must survive although lower numbers share their colours.
    png.palette.assign(vga.begin(), vga.end());
    EXPECT_EQ(spriteRows(encoded(png)), (std::vector<std::vector<int>>{{0, 16, 248, 255}, {15, 31, 40, 7}}));

    // In Screen12 a number above 15 has no entry of its own: it goes by its colour.
    png.samples = {0, 16, 9, 31, 15, 40, 12, 7};
    // 16 is black and falls to 0, 31 is white and falls to 15, and 40 goes to the closest of the
    // 16 colours, 4. The numbers up to 15 stay as they are.
    EXPECT_EQ(spriteRows(encoded(png), ScreenMode::Screen12),
              (std::vector<std::vector<int>>{{0, 0, 9, 15}, {15, 4, 12, 7}}));

    // A 4-bit palette image of the first 16 VGA entries, with one entry made transparent.
    TestPng small{2, 2, PNG_COLOR_TYPE_PALETTE, 4, true, {3, 14, 5, 9}, {}, {255, 255, 255, 255, 255, 0}};
    // The alpha list covers entries 0 to 5, with only entry 5 transparent, so pixel 5 reads as 0.
    // Entries 9 and 14 lie past its end and are opaque.
    small.palette.assign(vga.begin(), vga.begin() + 16);
    EXPECT_EQ(spriteRows(encoded(small), ScreenMode::Screen12), (std::vector<std::vector<int>>{{3, 14}, {0, 9}}));
}

TEST(PngPicture, APaletteImageWithOtherColoursIsMappedByItsColours)
{
    // Entry 0 white, 1 black, 2 the VGA green (0, 170, 0), 3 near yellow.
    TestPng png{
        2, 2, PNG_COLOR_TYPE_PALETTE, 2, false, {0, 1, 2, 3}, {{255, 255, 255}, {0, 0, 0}, {0, 170, 0}, {250, 250, 90}},
        {}};
    // The file's numbers 0 and 1 come back as 15 and 0: they count only as a way to a colour once
    // the palette is not the VGA one.
    EXPECT_EQ(spriteRows(encoded(png)), (std::vector<std::vector<int>>{{15, 0}, {2, 14}}));
}

TEST(PngPicture, TheNearestColourIsTheLowestNumberedExactMatchOrTheClosest)
{
    struct Case {
        Rgb colour;
        ScreenMode mode;
        int expected;
    };
    // The same colour can have different answers in the two modes, because only the mode's own
    // colours are candidates: the dark blue (0, 0, 113) has 104 in Screen13 but must settle for 1
    // in Screen12.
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
    // A PNG chunk is a 4-byte big-endian length, the type, the data and a 4-byte checksum. The
    // length therefore ends just before "IDAT"; its low two bytes are enough for a picture this
    // small.
    const std::size_t idatLength = (std::size_t(std::uint8_t(good[idat - 2])) << 8) | std::uint8_t(good[idat - 1]);
    // Skipping the 4 letters of the type and the data reaches the first checksum byte. XOR with a
    // value other than 0 is certain to change it.
    badCrc[idat + 4 + idatLength] ^= 0x55;
    // One cell past the 640 of mode 12, as tooHigh is one past 480. tooWideFor13 has 321, which
    // fails only when mode 13 is asked for.
    TestPng tooWide{641, 2, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(1282, 0), {}, {}};
    TestPng tooHigh{2, 481, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(962, 0), {}, {}};
    TestPng tooWideFor13{321, 2, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(642, 0), {}, {}};
    TestPng tooSmall{1, 2, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(2, 0), {}, {}};
    TestPng huge{6000, 400, PNG_COLOR_TYPE_GRAY, 1, false, std::vector<unsigned>(6000 * 400, 0), {}, {}};
    const std::string eitherMode = "2 to 320 cells wide and 2 to 200 high in mode 13, 2 to 640 and 2 to 480 in mode 12";

    struct Case {
        const char* name;
        std::string bytes;
        int scale;
        std::string reason;
        // Empty means that either mode will do, so the larger limits apply and the refusal names
        // both modes.
        std::optional<ScreenMode> mode = std::nullopt;
    };
    // The cuts follow the PNG layout: 33 bytes are the 8-byte signature and the 25-byte header
    // chunk, "IDAT" + 10 leaves 6 bytes of image data, and the last 12 bytes are the end chunk. At
    // a scale of 6, 640 x 480 cells make 3840 * 2880 = 11059200 pixels, past the limit of 8388608,
    // although the sprite itself has a permitted size.
    const std::vector<Case> cases = {
        {"not a PNG", "SCREEN 13\r\n", 1, "not a PNG picture"},
        {"empty", "", 1, "not a PNG picture"},
        // Without a mode a sprite may be as large as the larger mode's screen.
        {"too wide", encoded(tooWide), 1,
         "the picture is 641 x 2 pixels; a sprite is " + eitherMode + ", a pixel a cell"},
        {"too high", encoded(tooHigh), 1,
         "the picture is 2 x 481 pixels; a sprite is " + eitherMode + ", a pixel a cell"},
        {"too small", encoded(tooSmall), 1,
         "the picture is 1 x 2 pixels; a sprite is " + eitherMode + ", a pixel a cell"},
        {"huge", encoded(huge), 1, "the picture is 6000 x 400 pixels; a sprite is " + eitherMode + ", a pixel a cell"},
        {"too wide for the mode given", encoded(tooWideFor13), 1,
         "the picture is 321 x 2 pixels; a sprite is 2 to 320 cells wide and 2 to 200 high in mode 13, a pixel a cell",
         ScreenMode::Screen13},
        {"too wide for mode 12", encoded(tooWide), 1,
         "the picture is 641 x 2 pixels; a sprite is 2 to 640 cells wide and 2 to 480 high in mode 12, a pixel a cell",
         ScreenMode::Screen12},
        {"not whole cells", good, 2,
         "the picture is 3 x 2 pixels; at a scale of 2 it must be whole cells of 2 x 2 pixels, " + eitherMode},
        // A sprite's picture may be at most 8 Mi pixels, whatever the scale.
        {"more pixels than a sprite's picture may have", writePng(ScreenMode::Screen12, Sprite::create(640, 480), 6), 6,
         "the picture is 3840 x 2880 pixels, more than the 8388608 pixels a picture of one sprite may have"},
        {"a damaged checksum", badCrc, 1, "a broken PNG picture: IDAT: CRC error"},
        {"cut after the header", good.substr(0, 33), 1, "a broken PNG picture: the file ends early"},
        {"cut in the image data", good.substr(0, good.find("IDAT") + 10), 1,
         "a broken PNG picture: the file ends early"},
        {"without its end chunk", good.substr(0, good.size() - 12), 1, "a broken PNG picture: the file ends early"},
        {"larger than any sprite picture", good + std::string(kMaxPictureFileBytes, '\0'), 1,
         "larger than 16 MiB, which no sprite picture is"},
    };
    for (const Case& c : cases) {
        const PictureResult result = readPng(c.bytes, c.scale, PictureUse::OneSprite, c.mode);
        const auto* refusal = std::get_if<FileRefusal>(&result);
        if (!refusal) {
            ADD_FAILURE() << c.name << ": read without a refusal";
            // There is no refusal to look into, and the remaining cases should still be tried.
            continue;
        }
        // A picture has no text lines to point at, so the line stays 0.
        EXPECT_EQ(refusal->line, 0) << c.name;
        EXPECT_EQ(refusal->reason, c.reason) << c.name;
    }
}

// The colour numbers of a palette picture's pixels, row by row, as the picture lays them out.
std::vector<std::vector<int>> pixelRows(const Picture& picture)
{
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(picture.heightPx));
    for (int y = 0; y < picture.heightPx; ++y)
        for (int x = 0; x < picture.widthPx; ++x)
            rows[static_cast<std::size_t>(y)].push_back(picture.at(x, y).paletteIndex);
    return rows;
}

TEST(PngSheet, EachSpriteSitsAtTheTopLeftOfACellAndTheTextNamesThem)
{
    const SpriteSet set = {
        {"walk", test::spriteOf({{1, 2, 3}, {4, 5, 6}})},
        {"tall", test::spriteOf({{7, 8}, {9, 10}, {11, 12}})},
        {"dot", test::spriteOf({{13, 14}, {15, 16}})},
    };
    const PictureResult read = readPng(writeSheet(ScreenMode::Screen13, set, 1, 2));
    // The message after << is evaluated only when the assertion fails, when a refusal is what the
    // variant holds.
    ASSERT_TRUE(std::holds_alternative<Picture>(read)) << std::get<FileRefusal>(read).reason;
    const Picture& sheet = std::get<Picture>(read);
    // A cell is as wide as the widest sprite and as high as the tallest, here 3 x 3, so two
    // columns and two rows make 6 x 6. What a sprite leaves of its cell, and the unused fourth
    // cell, are filled with 0.
    EXPECT_EQ(pixelRows(sheet), (std::vector<std::vector<int>>{
                                    {1, 2, 3, 7, 8, 0},
                                    {4, 5, 6, 9, 10, 0},
                                    {0, 0, 0, 11, 12, 0},
                                    {13, 14, 0, 0, 0, 0},
                                    {15, 16, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0, 0},
                                }));
    EXPECT_EQ(sheet.setText, "walk 3 2\ntall 2 3\ndot 2 2\n");

    // All in one row by default, and when there are fewer sprites than columns.
    for (const int columns : {0, 3, 50}) {
        // Three cells of 3 x 3 in one row are 9 x 3, doubled by the scale. Asking for 50 columns
        // must not widen the sheet with empty cells.
        const PictureResult row = readPng(writeSheet(ScreenMode::Screen13, set, 2, columns), 2);
        ASSERT_TRUE(std::holds_alternative<Picture>(row)) << columns;
        EXPECT_EQ(std::get<Picture>(row).widthPx, 2 * 9) << columns;
        EXPECT_EQ(std::get<Picture>(row).heightPx, 2 * 3) << columns;
    }
}

TEST(PngSheet, OneSpriteNamedPicIsThePictureOfOldAndAnyOtherNameHasAText)
{
    const Sprite sprite = test::spriteOf({{1, 2, 3}, {4, 5, 6}});
    // The files must be identical to the byte, whatever the scale and although 4 columns are asked
    // for.
    for (const int scale : {1, 5})
        EXPECT_EQ(writeSheet(ScreenMode::Screen12, {{kFirstSpriteName, sprite}}, scale, 4),
                  writePng(ScreenMode::Screen12, sprite, scale));
    const PictureResult named = readPng(writeSheet(ScreenMode::Screen13, {{"sword", sprite}}));
    ASSERT_TRUE(std::holds_alternative<Picture>(named));
    EXPECT_EQ(std::get<Picture>(named).setText, "sword 3 2\n");
    EXPECT_EQ(pixelRows(std::get<Picture>(named)), (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
}

// Another program may compress the text or put it after the image data.
TEST(PngSheet, TheTextIsFoundWhereverAPictureHoldsIt)
{
    const TestPng picture = image(4, 2, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(8, 0));
    for (const bool afterImage : {false, true}) {
        const PictureResult read = readPng(encoded(picture, "a 2 2\nb 2 2\n", afterImage));
        ASSERT_TRUE(std::holds_alternative<Picture>(read)) << afterImage;
        EXPECT_EQ(std::get<Picture>(read).setText, "a 2 2\nb 2 2\n") << afterImage;
    }
    // Without a text the field is empty rather than an empty string, so a caller can tell a plain
    // picture from a sheet.
    EXPECT_EQ(std::get<Picture>(readPng(encoded(picture))).setText, std::nullopt);
}

// A sheet may be larger than one sprite, within its own bound; a picture without a sheet's
// text keeps the bounds of one sprite.
TEST(PngSheet, ASheetMayBeLargerThanASpriteUpToItsBound)
{
    // 1100 pixels are too wide for a sprite in either mode, yet the 17600 in total are far below a
    // sheet's bound.
    const TestPng wide = image(1100, 16, PNG_COLOR_TYPE_GRAY, 1, false, std::vector<unsigned>(1100 * 16, 0));
    // 4097 * 1024 = 4195328, one column of 1024 pixels more than the 4194304 allowed.
    const TestPng huge = image(4097, 1024, PNG_COLOR_TYPE_GRAY, 1, false, std::vector<unsigned>(4097 * 1024, 0));
    const std::string tooLarge = "the picture is 4097 x 1024 pixels, more than the 4194304 pixels a sheet may have";

    EXPECT_TRUE(std::holds_alternative<Picture>(readPng(encoded(wide, "a 11 16\n"))));
    // A picture counts as a sheet either because it holds a sheet's text or because the caller
    // asks for one; here only the caller says so.
    EXPECT_TRUE(std::holds_alternative<Picture>(readPng(encoded(wide), 1, PictureUse::Sheet)));
    EXPECT_EQ(std::get<FileRefusal>(readPng(encoded(wide))).reason,
              "the picture is 1100 x 16 pixels; a sprite is 2 to 320 cells wide and 2 to 200 high in mode 13, 2 to "
              "640 and 2 to 480 in mode 12, a pixel a cell");
    EXPECT_EQ(std::get<FileRefusal>(readPng(encoded(huge, "a 2 2\n"))).reason, tooLarge);
    EXPECT_EQ(std::get<FileRefusal>(readPng(encoded(huge), 1, PictureUse::Sheet)).reason, tooLarge);
}

TEST(PngSheet, TheTextGivesThePlacesOrSaysWhyItDoesNotFitThePicture)
{
    const std::string text = "its 'sprite-editor set' text";
    const std::string eitherMode = "2 to 320 cells wide and 2 to 200 high in mode 13, 2 to 640 and 2 to 480 in mode 12";
    std::string tooMany;
    // The names differ and the sizes are valid, so the number of lines is the only thing left to
    // refuse.
    for (int i = 1; i <= kMaxSheetSprites + 1; ++i)
        tooMany += "s" + std::to_string(i) + " 2 2\n";
    // Lines are checked for three words, plain digits and a permitted size, then for a usable
    // name; WALK repeats walk because case is ignored, and blank lines are passed over. After that
    // the picture must divide into cells of the largest width and height times the scale: 3 x 2 at
    // a scale of 2 needs 6 x 4 pixels, and a height of 6 is no multiple of 4. Last, the sprites
    // must need exactly the rows present: 3 sprites in 2 columns fill 2, not 1.
    const struct {
        const char* what;
        std::string setText;
        int widthPx;
        int heightPx;
        int scale;
        std::string refusal;
    } refused[] = {
        {"two words", "walk 3\n", 3, 2, 1,
         "line 1 of " + text + " is 'walk 3', not a name, a width and a height (" + eitherMode + ")"},
        {"four words", "a 2 2\nwalk 3 2 1\n", 3, 2, 1,
         "line 2 of " + text + " is 'walk 3 2 1', not a name, a width and a height (" + eitherMode + ")"},
        {"too narrow", "walk 1 2", 3, 2, 1,
         "line 1 of " + text + " is 'walk 1 2', not a name, a width and a height (" + eitherMode + ")"},
        {"too high", "walk 2 481", 3, 2, 1,
         "line 1 of " + text + " is 'walk 2 481', not a name, a width and a height (" + eitherMode + ")"},
        {"a sign", "walk +2 2", 3, 2, 1,
         "line 1 of " + text + " is 'walk +2 2', not a name, a width and a height (" + eitherMode + ")"},
        {"a word of BASIC", "next 2 2\n", 2, 2, 1,
         "line 1 of " + text + ": 'next' is no sprite's name: " + nameRefusal("next", {}, 0)},
        {"a name twice", "walk 2 2\nhero 2 2\nWALK 2 2\n", 6, 2, 1,
         "line 3 of " + text + ": 'WALK' is on line 1 already"},
        {"nothing", "\n \n", 2, 2, 1, text + " holds no sprite"},
        {"too many", tooMany, 2, 2, 1, text + " holds more than the 10000 sprites a sheet may hold"},
        {"not whole cells", "a 3 2\nb 2 2\n", 7, 2, 1,
         "the picture is 7 x 2 pixels, not whole cells of 3 x 2 pixels, the largest sprite of " + text +
             " being 3 x 2 cells"},
        {"another scale", "a 3 2\nb 2 2\n", 6, 2, 2,
         "the picture is 6 x 2 pixels, not whole cells of 6 x 4 pixels, the largest sprite of " + text +
             " being 3 x 2 cells at a scale of 2"},
        {"a row too many", "a 3 2\nb 3 2\n", 3, 6, 1,
         "the picture is 3 rows of 1 cell, and the 2 sprites of " + text + " fill 2"},
        {"a row too few", "a 2 2\nb 2 2\nc 2 2\n", 4, 2, 1,
         "the picture is 1 row of 2 cells, and the 3 sprites of " + text + " fill 2"},
    };
    for (const auto& c : refused) {
        // The variant holds a string for a refusal and a list of places on success.
        const SheetPlaces places = placesFromSheetText(c.setText, c.widthPx, c.heightPx, c.scale);
        ASSERT_TRUE(std::holds_alternative<std::string>(places)) << c.what;
        EXPECT_EQ(std::get<std::string>(places), c.refusal) << c.what;
    }

    // Line ends of any kind, blanks and tabs between the words, a last row not full.
    const SheetPlaces places = placesFromSheetText("walk 3 2\r\n\ttall  2 3 \ndot 2 2", 12, 12, 2);
    ASSERT_TRUE(std::holds_alternative<std::vector<SheetPlace>>(places)) << std::get<std::string>(places);
    // Places are in cells, not pixels. The largest sizes give cells of 3 x 3, or 6 x 6 pixels at a
    // scale of 2, so 12 x 12 pixels make two columns and two rows. The third sprite starts the
    // second row at (0, 3), and the cell after it may stay empty.
    EXPECT_EQ(std::get<std::vector<SheetPlace>>(places), (std::vector<SheetPlace>{
                                                             {"walk", 0, 0, 3, 2},
                                                             {"tall", 3, 0, 2, 3},
                                                             {"dot", 0, 3, 2, 2},
                                                         }));
}

} // namespace
} // namespace sprite
