#pragma once

#include "editor/sprite.h"

#include <string>
#include <vector>

namespace sprite {

// A sprite with the name its array has in the exported file.
struct NamedSprite {
    std::string name;
    Sprite sprite;
    friend bool operator==(const NamedSprite&, const NamedSprite&) = default;
};

// The sprites of one file, in the order the file loads them: never empty in the editor.
// A run starts with one sprite named "pic", whose file is the one-sprite file of old.
using SpriteSet = std::vector<NamedSprite>;

// The name of the one sprite that every run starts with, and that a file of one array
// has always had.
inline constexpr const char* kFirstSpriteName = "pic";

// The sprite at another size: the cells that both sizes hold keep their colours, new
// columns on the right and new rows at the bottom are 0.
Sprite resized(const Sprite& sprite, float width, float height);

} // namespace sprite
