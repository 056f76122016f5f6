#include "support/child_process.h"

#ifdef _WIN32

namespace sprite::test {

// Windows has no mount namespaces; the tests that need them run on Linux only.
::testing::AssertionResult inPrivateTmp(const std::function<void()>&)
{
    return ::testing::AssertionFailure() << "a private /tmp needs Linux";
}

std::string privateTmpUnavailable() { return "a private /tmp needs Linux"; }

// The tests run as an ordinary Windows user already, whom a read-only file stops as it
// stops any user, so the body runs here.
::testing::AssertionResult asOrdinaryUser(const std::filesystem::path&, const std::function<void()>& body)
{
    body();
    return ::testing::AssertionSuccess();
}

} // namespace sprite::test

#else

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace sprite::test {
namespace {

// Forks, lets `enter` set the child up (it returns what went wrong, or nothing), runs the
// body there and tells from the child's exit status how it went.
::testing::AssertionResult inChild(const std::function<std::string()>& enter, const std::function<void()>& body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "fork: " << std::strerror(errno);
    if (child == 0) {
        int status = 0;
        if (const std::string problem = enter(); !problem.empty()) {
            std::fprintf(stderr, "cannot set up the child process: %s\n", problem.c_str());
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
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return ::testing::AssertionFailure() << "waitpid: " << std::strerror(errno);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1)
        return ::testing::AssertionFailure() << "the body failed in its child process (see above)";
    if (WIFEXITED(status))
        return ::testing::AssertionFailure() << "the child process could not be set up (see above)";
    return ::testing::AssertionFailure() << "the child process ended by signal " << WTERMSIG(status);
}

bool writeFile(const char* path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A new mount namespace with a fresh /tmp. Root gets one directly; an ordinary user gets
// it inside a user namespace that maps only the user's own ids.
std::string enterPrivateTmp()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return failed("unshare");
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return "cannot map the user's ids into the user namespace";
    }
    // Without this the new /tmp would be propagated back to the shared mount.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("making the mounts private");
    // A checkout and build tree under /tmp would vanish under the new /tmp, golden images
    // and all, so the entries of the old /tmp that hold them are bound back in.
    std::set<std::string> keep;
    char cwd[4096];
    for (const char* path : {static_cast<const char*>(::getcwd(cwd, sizeof cwd)), SPRITE_GOLDEN_DIR})
        if (path != nullptr && std::strncmp(path, "/tmp/", 5) == 0)
            keep.insert(std::string(path + 5).substr(0, std::string(path + 5).find('/')));
    const int oldTmp = ::open("/tmp", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (oldTmp < 0)
        return failed("opening /tmp");
    if (::mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
        return failed("mounting /tmp");
    for (const std::string& name : keep) {
        const std::string target = "/tmp/" + name;
        const std::string source = "/proc/self/fd/" + std::to_string(oldTmp) + "/" + name;
        if (::mkdir(target.c_str(), 0755) != 0 ||
            ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            return failed(("keeping " + target).c_str());
    }
    ::close(oldTmp);
    return {};
}

struct Nobody {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

Nobody nobody()
{
    Nobody ids;
    if (const passwd* entry = ::getpwnam("nobody")) {
        ids.uid = entry->pw_uid;
        ids.gid = entry->pw_gid;
    }
    return ids;
}

} // namespace

::testing::AssertionResult inPrivateTmp(const std::function<void()>& body) { return inChild(enterPrivateTmp, body); }

std::string privateTmpUnavailable()
{
    // Tried as enterPrivateTmp tries it, in a child, since a namespace once entered stays;
    // the child writes what failed into a pipe.
    int ends[2];
    if (::pipe(ends) != 0)
        return failed("pipe");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return failed("fork");
    if (child == 0) {
        ::close(ends[0]);
        std::string problem;
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            problem = "no mount namespace, and no user namespace for an ordinary user: " + failed("unshare");
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            problem = "its mounts cannot be made private (/ is no mount point in a chroot): " + failed("mount");
        const ssize_t written = ::write(ends[1], problem.data(), problem.size());
        ::_exit(written == static_cast<ssize_t>(problem.size()) ? 0 : 1);
    }
    ::close(ends[1]);
    std::string problem;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        problem.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the probe for a private /tmp did not end normally";
    return problem.empty() ? std::string() : "this system gives no private /tmp: " + problem;
}

::testing::AssertionResult asOrdinaryUser(const std::filesystem::path& directory, const std::function<void()>& body)
{
    return inChild(
        [&]() -> std::string {
            if (::geteuid() != 0)
                return {};
            const Nobody ids = nobody();
            if (::chown(directory.c_str(), ids.uid, ids.gid) != 0)
                return failed("handing the directory to nobody");
            // The group list goes first: afterwards the process may no longer change it.
            if (::setgroups(0, nullptr) != 0 || ::setgid(ids.gid) != 0 || ::setuid(ids.uid) != 0)
                return failed("becoming nobody");
            return {};
        },
        body);
}

} // namespace sprite::test

#endif
