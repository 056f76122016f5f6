#pragma once

#include "editor/sprite.h"

#include <vector>

namespace sprite::test {

// A sprite's cells as rows of colour numbers, top row first, so that a test can lay its
// expectation out like the picture.
using CellRows = std::vector<std::vector<int>>;

CellRows cellRows(const Sprite& sprite);
Sprite spriteOf(const CellRows& rows);

} // namespace sprite::test
