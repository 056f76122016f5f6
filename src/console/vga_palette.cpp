/*
 * Builds a mode's palette from three consecutive table values per entry, each widened, up to the
 * mode's highest colour; later entries keep their initial value.
 */
#include "console/vga_palette.h"

#include "console/font_tables.h"

namespace sprite {

Palette vgaPalette(ScreenMode mode)
{
    Palette palette{};
    const int entries = geometryOf(mode).highestColour + 1;
    for (int i = 0; i < entries; ++i) {
        const auto at = [&](int channel) {
            return widenDacValue(kVgaPalette6Bit[static_cast<std::size_t>(3 * i + channel)]);
        };
        palette[static_cast<std::size_t>(i)] = Rgb{at(0), at(1), at(2)};
    }
    return palette;
}

} // namespace sprite
