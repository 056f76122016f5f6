/*
 * Pins the exact file name built from a fixed time and a number.
 */
#include "export/recovery_file.h"

#include <gtest/gtest.h>

namespace sprite {
namespace {

TEST(RecoveryFile, TheNameSaysWhenItWasMade)
{
    std::tm time{};
    time.tm_year = 2026 - 1900;
    // Months count from 0, so 11 becomes the 12 in 20261203.
    time.tm_mon = 11;
    time.tm_mday = 3;
    time.tm_hour = 5;
    time.tm_min = 4;
    time.tm_sec = 9;
    // Number 1 adds no suffix, while 2 gives -2, unpadded.
    EXPECT_EQ(recoveryFileName(time, 1), "sprite-recovered-20261203-050409.bas");
    EXPECT_EQ(recoveryFileName(time, 2), "sprite-recovered-20261203-050409-2.bas");
    EXPECT_EQ(recoveryFileName(time, 12), "sprite-recovered-20261203-050409-12.bas");
}

} // namespace
} // namespace sprite
