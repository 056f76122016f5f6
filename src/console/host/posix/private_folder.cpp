#include "console/host/private_folder.h"

#include "console/host/environment.h"
#include "console/host/paths.h"
#include "console/host/posix/errors.h"

#include <stdlib.h>

namespace sprite::host {

std::string systemTemporaryFolder()
{
    const auto tmpdir = environmentVariable("TMPDIR");
    std::string base = tmpdir && tmpdir->starts_with('/') ? *tmpdir : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

Result<std::string> makePrivateTemporaryFolder(std::string_view prefix)
{
    std::string pattern = joinPath(systemTemporaryFolder(), std::string(prefix) + "-XXXXXX");
    // mkdtemp makes the folder with mode 0700 and fails rather than take one that exists.
    if (::mkdtemp(pattern.data()) == nullptr)
        return posix::lastErrorKind();
    return pattern;
}

} // namespace sprite::host
