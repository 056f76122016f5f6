/*
 * Runs a test body in a forked child whose mount namespace has a new tmpfs on /tmp. The child
 * enters the namespace, runs the body and turns the outcome into an exit status: 0 for success, 1
 * for a failed body, 2 for a failed setup. The parent waits and translates that status into an
 * assertion result, so the two sides must agree on the numbers.
 */
#include "support/private_tmp.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace sprite::test {
namespace {

bool writeFile(const char* path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    // Flushing brings a refused write to light before the stream's state is returned.
    out.flush();
    return static_cast<bool>(out);
}

// A new mount namespace with a fresh /tmp. Root gets one directly; an ordinary user gets
// it inside a user namespace that maps only the user's own ids.
std::string enterPrivateTmp()
{
    // The ids are read before unshare, because inside a new user namespace they show as the
    // overflow id until the maps are written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("unshare: ") + std::strerror(errno);
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied.
        // Each map covers one id: uid 1000 gives "1000 1000 1".
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return "cannot map the user's ids into the user namespace";
    }
    // Without this the new /tmp would be propagated back to the shared mount.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("making the mounts private: ") + std::strerror(errno);
    if (::mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
        return std::string("mounting /tmp: ") + std::strerror(errno);
    return {};
}

} // namespace

::testing::AssertionResult inPrivateTmp(const std::function<void()>& body)
{
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "fork: " << std::strerror(errno);
    if (child == 0) {
        int status = 0;
        if (const std::string problem = enterPrivateTmp(); !problem.empty()) {
            std::fprintf(stderr, "no private /tmp: %s\n", problem.c_str());
            status = 2;
        } else {
            body();
            status = ::testing::Test::HasFailure() ? 1 : 0;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(status);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return ::testing::AssertionFailure() << "waitpid: " << std::strerror(errno);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1)
        return ::testing::AssertionFailure() << "the body failed in its child process (see above)";
    if (WIFEXITED(status))
        return ::testing::AssertionFailure() << "the child process could not get a /tmp of its own (see above)";
    return ::testing::AssertionFailure() << "the child process ended by signal " << WTERMSIG(status);
}

} // namespace sprite::test
