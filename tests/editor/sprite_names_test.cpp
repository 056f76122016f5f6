/*
 * Checks the rules for sprite names with tables of inputs and expected results: which words are
 * reserved, why a name is refused, which numbered name comes next and what name a picture's file
 * gives it. The refusal and numbering cases build a small set with setNamed, because both answers
 * depend on the names already taken. The two are tied together, as a name that the numbering
 * yields goes back through the refusal check and has to come out with an empty refusal.
 */
#include "editor/sprite_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite {
namespace {

// A name's place in the list is its sprite's index in the set, which the self column of the
// refusal cases counts on. Only the names matter here, so one small size does for all the sprites.
SpriteSet setNamed(const std::vector<std::string>& names)
{
    SpriteSet set;
    for (const std::string& name : names)
        set.push_back({name, Sprite::create(2, 2)});
    return set;
}

TEST(SpriteNames, EveryWordTheFileUsesAndTheOperatorsAreBasicWordsInAnyCase)
{
    for (const char* word : {"SCREEN", "DATA", "DIM", "FOR", "TO",  "READ", "NEXT", "PSET", "REM",   "AND",  "OR",
                             "NOT",    "XOR",  "MOD", "EQV", "IMP", "CHR",  "LEFT", "abs",  "Print", "wEnD", "xor"})
        EXPECT_TRUE(isBasicWord(word)) << word;
    // Nothing that merely begins or ends like a word, nor an empty word, nor the
    // spelling with a type sign, which a name cannot have anyway.
    for (const char* word : {"", "pic", "walk", "PRINTS", "DAT", "ATAD", "PSET2", "CHR$", "RANDOMIZES", "x", "Z"})
        EXPECT_FALSE(isBasicWord(word)) << word;
}

TEST(SpriteNames, ARefusalSaysWhatIsWrongInUnderAScreenRow)
{
    // The third name fills the length limit, so its upper-case twin at the end of the table is
    // long enough to show why one refusal leaves the name out: 24 characters of "another sprite is
    // named " and 40 letters would make 64.
    const std::string longest(kMaxSpriteNameLength, 'w');
    const SpriteSet set = setNamed({"pic", "walk", longest});
    // self is the index of the sprite being named, whose own name does not count as taken: WALK is
    // fine for sprite 1, walk is refused to sprite 0. 3 is past the last index, as for a sprite
    // not yet in the set.
    const struct {
        std::string name;
        std::size_t self;
        std::string refusal;
    } cases[] = {
        {"sword", 3, ""},
        {"W", 3, ""},
        {"walk2", 3, ""},
        {"Printer", 3, ""},
        {"x1", 3, ""},
        {"pic", 0, ""},  // the sprite's own name, in the rename dialog
        {"WALK", 1, ""}, // its own name in another letter case
        {std::string(kMaxSpriteNameLength - 1, 'w') + "9", 3, ""},
        {"", 3, "a name is 1 to 40 letters and digits"},
        {std::string(kMaxSpriteNameLength + 1, 'a'), 3, "a name is 1 to 40 letters and digits"},
        {"walk_2", 3, "a name is 1 to 40 letters and digits"},
        {"walk 2", 3, "a name is 1 to 40 letters and digits"},
        {"pic$", 3, "a name is 1 to 40 letters and digits"},
        {"w\xC3\xA4lk", 3, "a name is 1 to 40 letters and digits"},
        {"2walk", 3, "a name begins with a letter"},
        {"print", 3, "PRINT is a word of BASIC"},
        {"Data", 3, "DATA is a word of BASIC"},
        {"pset", 3, "PSET is a word of BASIC"},
        {"mod", 3, "MOD is a word of BASIC"},
        {"x", 3, "x, y and z are the loader's"},
        {"Y", 3, "x, y and z are the loader's"},
        {"z", 3, "x, y and z are the loader's"},
        {"fnord", 3, "names that begin with FN are BASIC's"},
        {"Walk", 3, "another sprite is named walk"},
        {"PIC", 1, "another sprite is named pic"},
        {"walk", 0, "another sprite is named walk"},
        {std::string(kMaxSpriteNameLength, 'W'), 3, "another sprite has that name"},
    };
    for (const auto& c : cases) {
        const std::string refusal = nameRefusal(c.name, set, c.self);
        EXPECT_EQ(refusal, c.refusal) << c.name;
        EXPECT_LT(refusal.size(), 39u) << refusal;
    }
}

TEST(SpriteNames, TheNextFreeNameCountsOnFromTheBasesNumber)
{
    // The number has to fit within the 40 characters too, so the letters before it give way: 40
    // letters become 39 and "2", and 39 letters with a "9" become 38 with "10".
    const std::string a40(kMaxSpriteNameLength, 'a');
    const std::string a39(kMaxSpriteNameLength - 1, 'a');
    const std::string a38(kMaxSpriteNameLength - 2, 'a');
    // With baseItselfMayBeFree, a base that no sprite has comes back as it is; without it, walk
    // gives walk2 even in an empty set. The count starts one past the base's number and takes the
    // first gap: walk2 beside walk, walk2 and walk4 gives walk3.
    const struct {
        std::string base;
        std::vector<std::string> set;
        bool baseItselfMayBeFree;
        std::string name;
    } cases[] = {
        {"walk", {"walk"}, false, "walk2"},
        {"walk2", {"walk", "walk2"}, false, "walk3"},
        {"walk", {"walk", "walk2", "walk3"}, false, "walk4"},
        {"walk2", {"walk", "walk2", "walk4"}, false, "walk3"},
        {"walk", {"Walk", "WALK2"}, false, "walk3"},
        {"walk9", {"walk9"}, false, "walk10"},
        {"walk09", {"walk09"}, false, "walk10"},
        {"walk", {}, false, "walk2"},
        {"pic", {"pic"}, true, "pic2"},
        {"pic", {"PIC", "pic2"}, true, "pic3"},
        {"pic", {"walk"}, true, "pic"},
        {"Sword", {"pic"}, true, "Sword"},
        {a40, {a40}, false, a39 + "2"},
        {a39 + "2", {a40, a39 + "2"}, false, a39 + "3"},
        {a39 + "9", {a39 + "9"}, false, a38 + "10"},
        {"a" + std::string(20, '1'), {}, false, "a" + std::string(20, '1') + "2"},
        // A base that no name can be numbered from gives way to the first sprite's name.
        {"2", {}, false, "pic2"},
        {"fnord", {}, true, "pic"},
        {"fnord", {"pic"}, true, "pic2"},
        {"print", {}, true, "print2"},
    };
    for (const auto& c : cases) {
        const SpriteSet set = setNamed(c.set);
        const std::string name = nextFreeName(c.base, set, c.baseItselfMayBeFree);
        EXPECT_EQ(name, c.name) << c.base;
        // set.size() is the index of no sprite, so each name in the set counts as taken.
        EXPECT_EQ(nameRefusal(name, set, set.size()), "") << c.base;
    }
}

TEST(SpriteNames, APictureIsNamedAfterItsFile)
{
    // Digits in front go before the name is cut to length: "1" and 45 letters still give 40
    // letters, where cutting first would leave 39. What ends up empty or refused as a name becomes
    // pic.
    const struct {
        std::string fileName;
        std::string name;
    } cases[] = {
        {"walk.png", "walk"},
        {"sprites/Walk Cycle 1.png", "WalkCycle1"},
        {"C:\\art\\03hero.png", "hero"},
        {"art\\tiles/tile-set_01.bas", "tileset01"},
        {"a.b.png", "ab"},
        {".hidden", "hidden"},
        {"noextension", "noextension"},
        {"h\xC3\xA9ros.png", "hros"},
        {std::string(50, 'q') + ".png", std::string(kMaxSpriteNameLength, 'q')},
        {"1" + std::string(45, 'q') + ".png", std::string(kMaxSpriteNameLength, 'q')},
        {"print.png", "pic"},
        {"Screen.PNG", "pic"},
        {"x.png", "pic"},
        {"2024.png", "pic"},
        {"--.png", "pic"},
        {"", "pic"},
        {"folder/", "pic"},
        {"fnord.png", "pic"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameFromFileName(c.fileName), c.name) << c.fileName;
}

} // namespace
} // namespace sprite
