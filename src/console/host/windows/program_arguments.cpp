/*
 * Rebuilds the arguments as UTF-8 from the wide command line, because the narrow argv on Windows
 * has passed through the ANSI code page; argv serves only if the split fails.
 */
#include "console/host/program_arguments.h"

#include "console/host/windows/wide_text.h"

#include <windows.h>

#include <shellapi.h>

namespace sprite::host {

std::vector<std::string> programArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return {argv, argv + argc};
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(windows::narrowText(wide[i]));
    // The array and its strings are one block, freed once after the copies are made.
    LocalFree(wide);
    return arguments;
}

} // namespace sprite::host
