#pragma once

#include <string>
#include <vector>

namespace sprite::host {

// The program's arguments as UTF-8, its name first. POSIX hands them over as they came;
// Windows reads the command line again in UTF-16, since the arguments that main receives
// are in the ANSI code page, which cannot hold every name a user's files may have.
std::vector<std::string> programArguments(int argc, char** argv);

} // namespace sprite::host
