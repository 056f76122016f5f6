/*
 * Checks the names of temporary files, which are built from the target, a process number and a
 * serial number, and that the process number can be read back. No file is made and no process is
 * looked up, so 4711 need not be running. The lengths are taken from longestNameBytes(), so the
 * cutting of long targets is tested whatever the host's limit is.
 */
#include "console/host/name_limits.h"
#include "console/host/temporary_name.h"

#include <gtest/gtest.h>

#include <string>

namespace sprite::host {
namespace {

TEST(TemporaryNameTest, StartsWithTheTargetAndFitsInOneName)
{
    const std::size_t longest = longestNameBytes();
    struct Case {
        std::string target;
        std::string expected; // "" where only the shape is checked
    };
    // The suffix ".sprite-4711-0.tmp" has 18 bytes and the leading dot one more, which leaves
    // longest - 19 for the target. A target of longest - 20 bytes therefore fits whole, while one
    // of longest bytes is cut.
    const Case cases[] = {
        {"pic.bas", ".pic.bas.sprite-4711-0.tmp"},
        {".hidden", "..hidden.sprite-4711-0.tmp"},
        {std::string(longest, 'n'), ""},
        {std::string(longest - 20, 'n'), ""},
    };
    for (const Case& c : cases) {
        const std::string name = temporaryNameFor(c.target, 4711, 0);
        if (!c.expected.empty()) {
            EXPECT_EQ(name, c.expected);
        }
        EXPECT_LE(name.size(), longest) << c.target.size();
        const std::string suffix = ".sprite-4711-0.tmp";
        ASSERT_GT(name.size(), suffix.size() + 1);
        EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
        // As much of the target as fits, from its start.
        const std::string kept = name.substr(1, name.size() - 1 - suffix.size());
        EXPECT_EQ(c.target.substr(0, kept.size()), kept);
        EXPECT_EQ(kept.size(), std::min(c.target.size(), longest - 1 - suffix.size()));
    }
    // A different serial number or a different process must each be enough to give another name.
    EXPECT_NE(temporaryNameFor("pic.bas", 4711, 1), temporaryNameFor("pic.bas", 4711, 0));
    EXPECT_NE(temporaryNameFor("pic.bas", 4712, 0), temporaryNameFor("pic.bas", 4711, 0));
}

TEST(TemporaryNameTest, TheMakerIsReadBackFromTheName)
{
    const std::size_t longest = longestNameBytes();
    // The second target itself looks like a suffix, so a reader that stopped at the first
    // ".sprite-" would find process 1 instead of 4711.
    for (const std::string& target :
         {std::string("pic.bas"), std::string(".sprite-1-2.tmp"), std::string(longest, 'n')})
        EXPECT_EQ(makerOfTemporaryName(temporaryNameFor(target, 4711, 3), target), 4711L) << target;
    // Another target's temporary files are not this one's, however alike the names.
    for (const char* other :
         {"pic.bas", ".pic.bas", ".pic.bas.sprite-4711-0.bak", "pic.bas.sprite-4711-0.tmp", ".sprite-4711-0.tmp",
          ".pic.bas.sprite--0.tmp", ".pic.bas.sprite-47x1-0.tmp", ".pic.bas.sprite-4711.tmp",
          ".pic.bas.sprite-0-0.tmp", ".notes.txt.sprite-4711-0.tmp", ".xpic.bas.sprite-4711-0.tmp",
          ".pic.ba.sprite-4711-0.tmp", ".pic.bas.sprite-04711-0.tmp", ".pic.bas.sprite-4711-00.tmp"})
        EXPECT_EQ(makerOfTemporaryName(other, "pic.bas"), std::nullopt) << other;
    // The cut name keeps longest - 19 bytes of its target. A target one byte longer than the limit
    // is cut to the same text and so matches as well. One of longest - 30 bytes would stand in its
    // name whole, so the longer run of n's cannot be its own.
    const std::string cut = temporaryNameFor(std::string(longest, 'n'), 4711, 3);
    EXPECT_EQ(makerOfTemporaryName(cut, std::string(longest, 'n') + "x"), 4711L);
    EXPECT_EQ(makerOfTemporaryName(cut, std::string(longest - 30, 'n')), std::nullopt);
}

} // namespace
} // namespace sprite::host
