#include "console/host/clock.h"

#include <windows.h>

namespace sprite::host {

namespace {

constexpr double kFileTimeUnitsPerMs = 10000.0; // a FILETIME counts 100 ns steps

double fileTimeMs(const FILETIME& time)
{
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return static_cast<double>(value.QuadPart) / kFileTimeUnitsPerMs;
}

} // namespace

// The performance counter is Windows' clock that never jumps; every process reads the
// same one, so a launcher can compare its own readings with the program's.
double monotonicMs()
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Windows keeps the moment a process was created, on the wall clock: the distance to the
// wall clock now is the time since the start.
std::optional<double> msSinceProcessStart()
{
    FILETIME created;
    FILETIME exited;
    FILETIME kernel;
    FILETIME user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return std::nullopt;
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return fileTimeMs(now) - fileTimeMs(created);
}

std::tm localTime(std::time_t time)
{
    std::tm local{};
    localtime_s(&local, &time);
    return local;
}

} // namespace sprite::host
