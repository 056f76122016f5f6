#pragma once

#include <string_view>

namespace sprite {

// Where the program came from, which decides what its credits can point at.
enum class BuildKind {
    Source,  // built in a checkout: its README.md
    Package, // the installed Debian package: its documentation directory and manual page
    Windows, // the Windows zip: the README.txt beside the program
};

// The title screen's three credits lines, prefixes included. Each fits the 39 columns
// from column 2 of the 320 x 200 text grid.
struct CreditLines {
    std::string_view author;
    std::string_view web;
    std::string_view secondWeb;
};

CreditLines creditLinesOf(BuildKind kind);

// The kind of this build: the package's build says so (SPRITE_EDITOR_PACKAGE_BUILD), a
// Windows build is one by its platform, every other build is a source build.
BuildKind thisBuild();

} // namespace sprite
