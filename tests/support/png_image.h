#pragma once

#include "console/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite::test {

// An RGB picture, as written to and read from PNG files.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The frame as the screen shows it: every index through the palette.
RgbImage toRgb(const Frame& frame, const Palette& palette);

void writePng(const std::string& path, const RgbImage& image);
// Returns false if the file does not exist or is not a readable PNG.
bool readPng(const std::string& path, RgbImage& image);

// Compares the image with the golden PNG of that name in tests/golden/. With the
// environment variable UPDATE_GOLDEN=1 the golden file is written instead. On a
// mismatch the actual image is written to tests/golden-actual/<name>.actual.png in the
// build tree and the result says where the first difference is.
::testing::AssertionResult matchesGolden(const RgbImage& image, const std::string& name);

} // namespace sprite::test
