/*
 * Checks how the state directory is derived from the environment and how paths are split and
 * joined. The first test changes XDG_STATE_HOME and HOME for the whole process, one case at a
 * time, and sets the saved values again after the loop. The second compares strings alone and
 * needs no files.
 */
#include "console/host/paths.h"

#include "support/environment.h"

#include <gtest/gtest.h>

#include <optional>

namespace sprite {
namespace {

TEST(PosixPathsTest, TheStateDirectoryFollowsTheBaseDirectoryRules)
{
    struct Case {
        std::optional<std::string> xdgStateHome;
        std::optional<std::string> home;
        std::optional<std::string> directory; // nullopt: none
    };
    // An empty XDG_STATE_HOME counts as unset, and a slash at the end of HOME is not doubled. With
    // neither variable usable there is no fallback, and the result is an error.
    const Case cases[] = {
        {"/s", "/home/u", "/s/app"},
        {std::nullopt, "/home/u", "/home/u/.local/state/app"},
        {"", "/home/u/", "/home/u/.local/state/app"},
        // A relative XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
        {"state", "/home/u", "/home/u/.local/state/app"},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "relative", std::nullopt},
    };
    // Removing a variable and setting it to "" are different states, and the cases need both.
    const auto set = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            test::setEnvironment(name, *value);
        else
            test::unsetEnvironment(name);
    };
    // The values are copied into strings because the pointer from getenv need not survive a change
    // of the environment.
    const std::optional<std::string> savedState = std::getenv("XDG_STATE_HOME")
                                                      ? std::optional<std::string>(std::getenv("XDG_STATE_HOME"))
                                                      : std::nullopt;
    const std::optional<std::string> savedHome =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgStateHome.value_or("(unset)") + ", " + c.home.value_or("(unset)"));
        set("XDG_STATE_HOME", c.xdgStateHome);
        set("HOME", c.home);
        auto directory = host::stateDirectory("app");
        ASSERT_EQ(bool(directory), c.directory.has_value());
        if (directory)
            EXPECT_EQ(*directory, *c.directory);
        else
            EXPECT_EQ(directory.error(), host::HostError::NotFound);
    }
    set("XDG_STATE_HOME", savedState);
    set("HOME", savedHome);
}

// A backslash is an ordinary character of a POSIX name, not a separator.
TEST(PosixPathsTest, OnlyTheSlashSeparates)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
    // The split is at the last slash. Without a slash the directory is ".", the root keeps its
    // slash, and "dir/" leaves an empty name.
    const Case cases[] = {
        {"pic.bas", ".", "pic.bas"},       {"a/b/pic.bas", "a/b", "pic.bas"}, {"/pic.bas", "/", "pic.bas"},
        {"a\\b.bas", ".", "a\\b.bas"},     {"a.b.c/x.y.z", "a.b.c", "x.y.z"}, {"dir/", "dir", ""},
        {"c:pic.bas", ".", "c:pic.bas"},
    };
    for (const Case& c : cases) {
        const host::PathParts parts = host::splitPath(c.path);
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
    }
    // A slash is added only where one is needed: "/" already ends in one, and after an empty
    // directory it would turn the relative "c" into "/c".
    EXPECT_EQ(host::joinPath("a/b", "c"), "a/b/c");
    EXPECT_EQ(host::joinPath("/", "c"), "/c");
    EXPECT_EQ(host::joinPath("", "c"), "c");
}

} // namespace
} // namespace sprite
