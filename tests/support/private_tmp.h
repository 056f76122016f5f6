#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace sprite::test {

// Runs the body in a child process that has a /tmp of its own: an empty file system in
// memory, seen by no other process. A test that needs a directory of a fixed name (a
// screen that shows the current directory) makes it there without meeting another
// checkout's run of the same test. The child reports the body's failures as they happen;
// the result fails when the body failed or the child could not get its own /tmp.
::testing::AssertionResult inPrivateTmp(const std::function<void()>& body);

} // namespace sprite::test
