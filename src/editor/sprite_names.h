#pragma once

#include "editor/sprite_set.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sprite {

// A sprite's name is its array's name in the exported file: 1 to 40 characters, a
// letter and then letters and digits, none of the dialect's words and not one of the
// loader's variables x, y and z, in either letter case. Nor does it begin with FN, since
// BASIC takes such a name for a function of DEF FN.
inline constexpr std::size_t kMaxSpriteNameLength = 40;

// Whether the word, in any letter case, is a statement, function or operator of the
// BASIC dialect the exported file is written for.
bool isBasicWord(std::string_view word);

// Why the name cannot be a sprite's, or empty when it can: a name that breaks the rules
// above, or one that a sprite of the set other than the one at `self` has already,
// letter case aside. `self` may be set.size() (or any index past the end) for a sprite
// that is not in the set yet.
std::string nameRefusal(std::string_view name, const SpriteSet& set, std::size_t self);

// The name for a sprite named after `base` that no sprite of the set has, letter case
// aside: the base itself when it is free and `baseItselfMayBeFree`, else the base's
// trailing digits taken as its number (none counts as 1) and the next number that is
// free ("walk" -> "walk2", "walk2" -> "walk3"). The base is shortened where the number
// would make the name longer than kMaxSpriteNameLength. A base that no name can be made
// of by numbering it (such as "2") gives way to "pic", and the same rules.
std::string nextFreeName(std::string_view base, const SpriteSet& set, bool baseItselfMayBeFree = false);

// The name of a sprite made from a picture file, from the file's name: its letters and
// digits (of the name without folders and extension), leading digits dropped, cut to
// kMaxSpriteNameLength; "pic" where that leaves no name a sprite can have (a word of the
// dialect, x, y, z, a name in FN, or nothing).
std::string nameFromFileName(std::string_view fileName);

} // namespace sprite
