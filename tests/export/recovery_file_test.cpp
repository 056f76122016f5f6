#include "export/recovery_file.h"

#include <gtest/gtest.h>

namespace sprite {
namespace {

TEST(RecoveryFile, TheNameSaysWhenItWasMade)
{
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 3;
    time.tm_hour = 5;
    time.tm_min = 4;
    time.tm_sec = 9;
    EXPECT_EQ(recoveryFileName(time, 1), "sprite-recovered-20261203-050409.bas");
    EXPECT_EQ(recoveryFileName(time, 2), "sprite-recovered-20261203-050409-2.bas");
    EXPECT_EQ(recoveryFileName(time, 12), "sprite-recovered-20261203-050409-12.bas");
}

TEST(RecoveryFile, TheStartDirectoryComesFirstThenTheStateDirectory)
{
    struct Case {
        const char* xdgStateHome;
        const char* home;
        std::vector<std::string> directories;
    };
    const Case cases[] = {
        {"/s", "/home/u", {"", "/s/sprite-editor"}},
        {nullptr, "/home/u", {"", "/home/u/.local/state/sprite-editor"}},
        {"", "/home/u", {"", "/home/u/.local/state/sprite-editor"}},
        // A relative XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
        {"state", "/home/u", {"", "/home/u/.local/state/sprite-editor"}},
        {nullptr, nullptr, {""}},
        {nullptr, "relative", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgStateHome ? c.xdgStateHome : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(recoveryDirectories(c.xdgStateHome, c.home), c.directories);
    }
}

} // namespace
} // namespace sprite
