// Stand-in until the names land from their branch.
#include "editor/sprite_names.h"

#include <cctype>

namespace sprite {

bool isBasicWord(std::string_view) { return false; }

namespace {
std::string lower(std::string_view s)
{
    std::string r;
    // The cast comes first because tolower is undefined for a negative char, which a byte above
    // 127 can be.
    for (char c : s)
        r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}
// Compares lower-cased copies, so "Walk" clashes with "walk"; passing set.size() as self exempts
// no sprite.
bool taken(std::string_view name, const SpriteSet& set, std::size_t self)
{
    for (std::size_t i = 0; i < set.size(); ++i)
        if (i != self && lower(set[i].name) == lower(name))
            return true;
    return false;
}
} // namespace

std::string nameRefusal(std::string_view name, const SpriteSet& set, std::size_t self)
{
    // Must come first: the next check reads name[0], which an empty name does not have.
    if (name.empty() || name.size() > kMaxSpriteNameLength)
        return "a name is 1 to 40 letters and digits";
    if (!std::isalpha(static_cast<unsigned char>(name[0])))
        return "a name begins with a letter";
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return "a name is 1 to 40 letters and digits";
    if (taken(name, set, self))
        return "another sprite has that name";
    return {};
}

std::string nextFreeName(std::string_view base, const SpriteSet& set, bool baseItselfMayBeFree)
{
    if (baseItselfMayBeFree && !taken(base, set, set.size()))
        return std::string(base);
    // Walks back over the trailing digits: "walk12" leaves digits at 4, so the stem is "walk", n
    // is 12 and the first name tried is "walk13".
    std::size_t digits = base.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(base[digits - 1])))
        --digits;
    const std::string stem(base.substr(0, digits));
    int n = digits == base.size() ? 1 : std::stoi(std::string(base.substr(digits)));
    for (;;) {
        ++n;
        std::string number = std::to_string(n);
        // The stem gives way, not the number: a 40-letter stem with 2 keeps 39 letters, and with
        // 10 keeps 38.
        std::string name = stem.substr(0, kMaxSpriteNameLength - number.size()) + number;
        if (!taken(name, set, set.size()))
            return name;
    }
}

std::string nameFromFileName(std::string_view) { return kFirstSpriteName; }

} // namespace sprite
