// The page's file system keeps no extended attributes, and its C library has no calls
// for them: these report that the file system does not support them, which the POSIX
// files code takes as nothing to copy.
#include <cerrno>
#include <cstddef>
#include <sys/types.h>

extern "C" {

ssize_t flistxattr(int, char*, std::size_t)
{
    errno = ENOTSUP;
    return -1;
}

ssize_t fgetxattr(int, const char*, void*, std::size_t)
{
    errno = ENOTSUP;
    return -1;
}

int fsetxattr(int, const char*, const void*, std::size_t, int)
{
    errno = ENOTSUP;
    return -1;
}
}
