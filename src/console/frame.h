#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sprite {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 256>;

// The picture on the screen: one palette index per pixel, row by row from the top.
struct Frame {
    int widthPx = 0;
    int heightPx = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * widthPx + x)]; }
};

} // namespace sprite
