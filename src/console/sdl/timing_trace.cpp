#include "console/sdl/timing_trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace sprite {
namespace {

double clockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The process start time is field 22 of /proc/self/stat, in clock ticks since boot; the
// fields are counted after the command name, which may itself hold spaces or brackets.
std::optional<double> msSinceProcessStart()
{
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int number = 3; number <= 22 && (fields >> field); ++number) {
    }
    if (!fields)
        return std::nullopt;
    const double startMs = std::strtod(field.c_str(), nullptr) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return clockMs(CLOCK_BOOTTIME) - startMs;
}

} // namespace

TimingTrace::TimingTrace()
{
    if (const char* path = std::getenv("SPRITE_EDITOR_TIMING"); path != nullptr && *path != '\0')
        m_file = std::fopen(path, "a");
}

TimingTrace::~TimingTrace()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

void TimingTrace::write(std::uint64_t nowMs)
{
    if (!m_firstPresentWritten) {
        m_firstPresentWritten = true;
        const double monotonicMs = clockMs(CLOCK_MONOTONIC);
        if (const auto sinceStartMs = msSinceProcessStart())
            std::fprintf(m_file, "first-present %.0f\n", *sinceStartMs);
        std::fprintf(m_file, "first-present-monotonic %.3f\n", monotonicMs);
    }
    if (m_takenMs) {
        std::fprintf(m_file, "key-to-present %llu\n",
                     static_cast<unsigned long long>(nowMs >= *m_takenMs ? nowMs - *m_takenMs : 0));
        m_takenMs.reset();
    }
    // Flushed at once, so that a measuring script can read the file while the program runs.
    std::fflush(m_file);
}

} // namespace sprite
