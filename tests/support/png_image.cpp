/*
 * Turns indexed frames into RGB pictures, moves those to and from PNG files through libpng's
 * simplified API, and compares them with stored golden images. A frame passes through toRgb first;
 * matchesGolden then either writes the golden file or reads it with readPng and checks size before
 * pixels. The pixel vector is handed to libpng as it lies in memory, so Rgb must be exactly three
 * bytes in red, green, blue order.
 */
#include "support/png_image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace sprite::test {

RgbImage toRgb(const Frame& frame, const Palette& palette)
{
    RgbImage image{frame.widthPx, frame.heightPx, {}};
    image.pixels.reserve(frame.pixels.size());
    for (std::uint8_t index : frame.pixels)
        image.pixels.push_back(palette[index]);
    return image;
}

void writePng(const std::string& path, const RgbImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // The second 0 is the row stride, which tells libpng that rows follow each other without gaps.
    // An error is recorded as a non-fatal failure, so the caller carries on.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr))
        ADD_FAILURE() << "cannot write " << path << ": " << png.message;
}

bool readPng(const std::string& path, RgbImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return false;
    // Set between the two read calls, this makes libpng convert the file's own format to RGB.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // libpng fills this buffer without growing it, so it needs its full size first: a 3 x 2
    // picture gets 6 elements.
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height), Rgb{});
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

::testing::AssertionResult matchesGolden(const RgbImage& image, const std::string& name)
{
    const std::string goldenPath = std::string(SPRITE_GOLDEN_DIR) + "/" + name + ".png";
    // Only the exact value "1" counts, and the check precedes the read so that a golden image can
    // be made where none exists.
    if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1") {
        writePng(goldenPath, image);
        return ::testing::AssertionSuccess() << "wrote " << goldenPath;
    }
    RgbImage golden;
    if (!readPng(goldenPath, golden))
        return ::testing::AssertionFailure()
               << "no golden image " << name << ".png; run the test with UPDATE_GOLDEN=1 to make it";
    // Tests run in temporary directories that go away with them, so the actual image goes
    // to a fixed place in the build tree instead.
    const std::string actualPath = std::string(SPRITE_GOLDEN_ACTUAL_DIR) + "/" + name + ".actual.png";
    auto writeActual = [&] {
        std::error_code ignored;
        std::filesystem::create_directories(SPRITE_GOLDEN_ACTUAL_DIR, ignored);
        writePng(actualPath, image);
    };
    // Sizes are compared first because at() checks no bounds.
    if (golden.width != image.width || golden.height != image.height) {
        writeActual();
        return ::testing::AssertionFailure()
               << name << ": size " << image.width << "x" << image.height << ", golden " << golden.width << "x"
               << golden.height << "; actual image written to " << actualPath;
    }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!(image.at(x, y) == golden.at(x, y))) {
                writeActual();
                return ::testing::AssertionFailure() << name << ": first difference at (" << x << ", " << y
                                                     << "); actual image written to " << actualPath;
            }
    return ::testing::AssertionSuccess();
}

} // namespace sprite::test
