#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace sprite::test {

// Test bodies that need the world around them changed run in a child process, which
// reports the body's failures as they happen; the result fails when the body failed or
// the child could not be set up.

// The child has a /tmp of its own: an empty file system in memory, seen by no other
// process. A test that needs a directory of a fixed name (a screen that shows the current
// directory) makes it there without meeting another checkout's run of the same test.
::testing::AssertionResult inPrivateTmp(const std::function<void()>& body);
// Why this system can give no process a private /tmp (no mount namespace for root, no
// user namespace for anyone else: in a chroot, in many containers, on hardened kernels),
// or nothing when it can. A test that needs one skips with this reason.
std::string privateTmpUnavailable();

// The child runs as an ordinary user, so that permissions stop it as they stop a user:
// as root the tests become "nobody", who is given the directory first.
::testing::AssertionResult asOrdinaryUser(const std::filesystem::path& directory, const std::function<void()>& body);

} // namespace sprite::test
