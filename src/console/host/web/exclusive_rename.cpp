#include "console/host/web/exclusive_rename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

// A page runs one thread, so nothing can take the name between the look and the rename.
extern "C" int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned int flags)
{
    if ((flags & ~static_cast<unsigned int>(RENAME_NOREPLACE)) != 0) {
        errno = EINVAL;
        return -1;
    }
    struct stat existing {};
    if ((flags & RENAME_NOREPLACE) != 0 && ::fstatat(toDirectory, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromDirectory, from, toDirectory, to);
}
