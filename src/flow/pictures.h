#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace sprite {

class Console;

// The three built-in pictures of colour indices. Each table is indexed [x][y] from 0;
// the row and column of index 0 stay 0 and are never drawn.
struct Pictures {
    std::array<std::array<float, 23>, 56> titlePicture{}; // 55 x 22
    std::array<std::array<float, 6>, 52> bannerLower{};   // 51 x 5
    std::array<std::array<float, 6>, 52> bannerUpper{};   // 51 x 5
};

// Consumes the stored sequence of 1,720 values: the title picture, then the lower
// banner, then the upper one.
Pictures loadPictures();
// The stored sequence itself, row by row, for checking its form.
inline constexpr std::size_t kStoredPictureRowCount = 32;
std::span<const std::string_view> storedPictureRows();
void drawTitlePicture(Console& console, const Pictures& pictures);
void drawBanners(Console& console, const Pictures& pictures);

} // namespace sprite
