/*
 * Joins and splits paths at '/', finds the per-user folder for state, and creates directories
 * along a path. stateDirectory only computes a path from the environment; it does not create the
 * folder.
 */
#include "console/host/paths.h"

#include "console/host/environment.h"
#include "console/host/posix/errors.h"

#include <cerrno>
#include <sys/stat.h>

namespace sprite::host {

std::string joinPath(std::string_view directory, std::string_view name)
{
    // An empty directory adds no slash, so the name stays relative instead of landing in the root.
    std::string path(directory);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path += name;
}

// A backslash is an ordinary character of a POSIX name.
PathParts splitPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {".", std::string(path)};
    // The root keeps its slash: "/a" gives "/" and "a". A trailing slash leaves the name empty:
    // "a/b/" gives "a/b" and "".
    return {slash == 0 ? "/" : std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

Result<std::string> stateDirectory(std::string_view programName)
{
    // A relative value counts as unset, since it would depend on the current directory.
    if (const auto state = environmentVariable("XDG_STATE_HOME"); state && state->starts_with('/'))
        return joinPath(*state, programName);
    if (const auto home = environmentVariable("HOME"); home && home->starts_with('/'))
        return joinPath(joinPath(*home, ".local/state"), programName);
    return HostError::NotFound;
}

Failure makeDirectories(const std::string& path)
{
    // The search starts at 1 to skip a leading slash: "/a/b" makes "/a", then, at npos, the whole
    // "/a/b".
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return posix::lastErrorKind();
        if (end == std::string::npos)
            break;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return posix::lastErrorKind();
    if (!S_ISDIR(status.st_mode))
        return HostError::NotADirectory;
    return std::nullopt;
}

} // namespace sprite::host
