#pragma once

// The two graphics modes and their fixed geometry.

namespace sprite {

enum class ScreenMode { Screen13, Screen12 };

struct ModeGeometry {
    int widthPx;
    int heightPx;
    int columns;
    int rows;
    int cellWidthPx;
    int cellHeightPx;
    int highestColour; // 255 or 15
};

constexpr ModeGeometry geometryOf(ScreenMode mode)
{
    return mode == ScreenMode::Screen13 ? ModeGeometry{320, 200, 40, 25, 8, 8, 255}
                                        : ModeGeometry{640, 480, 80, 30, 8, 16, 15};
}

// The highest colour index of the mode, as the program keeps it (single precision).
constexpr float maxColourOf(ScreenMode mode) { return static_cast<float>(geometryOf(mode).highestColour); }

} // namespace sprite
