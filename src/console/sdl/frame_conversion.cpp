#include "console/sdl/frame_conversion.h"

#include <algorithm>
#include <cstddef>

namespace sprite {

ArgbPalette toArgbPalette(const Palette& palette)
{
    ArgbPalette argb{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb& c = palette[i];
        argb[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
    return argb;
}

void convertFrameToArgb(const Frame& frame, const ArgbPalette& argb, void* pixels, int pitchBytes)
{
    const std::uint8_t* source = frame.pixels.data();
    auto* rowBytes = static_cast<std::uint8_t*>(pixels);
    const auto width = static_cast<std::size_t>(frame.widthPx);
    for (int y = 0; y < frame.heightPx; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(rowBytes);
        for (std::size_t x = 0; x < width; ++x) {
            row[x] = argb[source[x]];
        }
        source += width;
        rowBytes += pitchBytes;
    }
}

} // namespace sprite
