#include "console/sdl/timing_trace.h"

#include "support/environment.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sprite {
namespace {

// The measuring script reads these lines, so their names and the key timing are a
// contract; the first-present values are real clock readings and only their presence
// is checked.
class TimingTraceTest : public ::testing::Test {
protected:
    // A directory of its own: test runs of several build trees at once (the main tree,
    // the sanitized one, Clang's) must not share one trace file.
    void SetUp() override { path = directory.path() / "timing-trace.txt"; }
    void TearDown() override
    {
        test::unsetEnvironment("SPRITE_EDITOR_TIMING");
        std::filesystem::remove(path);
    }

    std::vector<std::string> lines() const
    {
        std::ifstream in(path);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);)
            found.push_back(line);
        return found;
    }

    test::TemporaryDirectory directory;
    std::filesystem::path path;
};

TEST_F(TimingTraceTest, KeysAreTimedFromTheOldestTakenPressToTheNextFrame)
{
    test::setEnvironment("SPRITE_EDITOR_TIMING", path.string());
    {
        TimingTrace trace;
        ASSERT_TRUE(trace.enabled());
        trace.framePresented(50); // the first frame, before any key
        trace.keyArrived(100);
        trace.keyArrived(104); // typed ahead: the frame is timed from the older press
        trace.keysTaken();
        trace.framePresented(107);
        trace.framePresented(130); // no key since the last frame
        trace.keyArrived(200);
        trace.framePresented(203); // the press is not taken yet: not this frame's
        trace.keysTaken();
        trace.framePresented(209);
    }
    const std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].rfind("first-present ", 0), 0u) << got[0];
    EXPECT_EQ(got[1].rfind("first-present-monotonic ", 0), 0u) << got[1];
    EXPECT_EQ(got[2], "key-to-present 7");
    EXPECT_EQ(got[3], "key-to-present 9");
}

TEST_F(TimingTraceTest, WritesNothingWithoutTheVariable)
{
    test::unsetEnvironment("SPRITE_EDITOR_TIMING");
    TimingTrace trace;
    EXPECT_FALSE(trace.enabled());
    trace.keyArrived(1);
    trace.keysTaken();
    trace.framePresented(2);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace sprite
