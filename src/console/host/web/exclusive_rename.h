#pragma once

// The exclusive rename of Linux, which the page's C library lacks: the POSIX files code
// commits a new file with it, so that a name that is taken meanwhile is never replaced.
// The web build includes this header before every source of the program.
#ifdef __cplusplus
extern "C" {
#endif

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
#endif

int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned int flags);

#ifdef __cplusplus
}
#endif
