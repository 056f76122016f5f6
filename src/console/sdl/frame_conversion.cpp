/*
 * Scales a frame of colour indices into a 32-bit buffer by picking one frame pixel for each buffer
 * pixel. It works out the frame column of each buffer column, then goes down the rows, converting
 * a row when the frame row changes and copying the one above otherwise. Nothing is clipped, so
 * place must lie inside the buffer.
 */
#include "console/sdl/frame_conversion.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace sprite {

void drawFrameScaled(const Frame& frame, const PixelTable& pixelOf, const PixelRect& place, void* pixels,
                     int pitchBytes)
{
    if (frame.widthPx <= 0 || frame.heightPx <= 0 || place.widthPx <= 0 || place.heightPx <= 0)
        return;
    // The frame column of each buffer column, found once rather than divided out per pixel.
    std::vector<std::size_t> column(static_cast<std::size_t>(place.widthPx));
    // With 320 frame pixels on 640, x = 0 and 1 give column 0 and x = 639 gives 319, still inside
    // the frame.
    for (int x = 0; x < place.widthPx; ++x)
        column[static_cast<std::size_t>(x)] =
            static_cast<std::size_t>(static_cast<long>(x) * frame.widthPx / place.widthPx);
    const auto rowBytes = static_cast<std::size_t>(place.widthPx) * sizeof(std::uint32_t);
    auto* first = static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(place.y) * pitchBytes +
                  static_cast<std::ptrdiff_t>(place.x) * 4;
    // No frame row is -1, so the first row is converted and never copied from above the place.
    int previousSourceY = -1;
    for (int y = 0; y < place.heightPx; ++y) {
        std::uint8_t* rowStart = first + static_cast<std::ptrdiff_t>(y) * pitchBytes;
        const int sourceY = static_cast<int>(static_cast<long>(y) * frame.heightPx / place.heightPx);
        // The rows of one frame row's square are copies of its first.
        if (sourceY == previousSourceY) {
            std::memcpy(rowStart, rowStart - pitchBytes, rowBytes);
            continue;
        }
        previousSourceY = sourceY;
        const std::uint8_t* source =
            &frame.pixels[static_cast<std::size_t>(sourceY) * static_cast<std::size_t>(frame.widthPx)];
        auto* row = reinterpret_cast<std::uint32_t*>(rowStart);
        for (std::size_t x = 0; x < column.size(); ++x)
            row[x] = pixelOf[source[column[x]]];
    }
}

} // namespace sprite
