#pragma once

#include <cstddef>
#include <cstdint>

namespace sprite::fuzz {

// One input for the readers of sprite files: the exported BASIC file and PNG pictures at
// a few scales. Whatever the bytes, no reader may crash, hang or read out of bounds, and
// what one accepts must be a sprite that the program can have: inside the size limits,
// every cell a colour of its mode, and written and read again unchanged. A broken rule
// aborts, so the sanitizers' report and the driver's seed show where.
// Returns which readers accepted the input: kBasicAccepted, kPictureAccepted or both.
inline constexpr int kBasicAccepted = 1;
inline constexpr int kPictureAccepted = 2;
int readSpriteFiles(const std::uint8_t* data, std::size_t size);

} // namespace sprite::fuzz
