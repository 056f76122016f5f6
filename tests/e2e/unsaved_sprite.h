#pragma once

#include "e2e/x_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

// A sprite with one painted cell that no save has written, for the tests of how the real
// program keeps it when it is ended from outside.

namespace sprite::test {

// The start of the recovery file of that sprite: a 2 x 2 sprite whose top-left cell
// holds colour 1, as the program exports it.
inline constexpr std::string_view kRecoveredStart =
    "SCREEN 13 '320/200/256 graphics mode.\r\nDATA 1 , 0 \r\nDATA 0 , 0 \r\n";

// Mode 1, the title screen, a 2 x 2 grid, colour 1 painted at (1, 1) and the cursor
// moved on, so that the status line shows the paint has been taken. The frames waited
// for are named after framePrefix in a failure's report.
::testing::AssertionResult paintOneCell(XSession& session, std::string_view framePrefix);

// The bytes of the one recovery file in the directory, or "" when there is none or more
// than one.
std::string recoveredBytes(const std::filesystem::path& directory);

} // namespace sprite::test
