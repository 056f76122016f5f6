/*
 * Owns the trace file from construction to destruction; write uses it unchecked, relying on
 * framePresented to call it only while m_file is open.
 */
#include "console/sdl/timing_trace.h"

#include "console/host/clock.h"
#include "console/host/environment.h"

namespace sprite {

TimingTrace::TimingTrace()
{
    // A file that cannot be opened leaves m_file null, so tracing stays off.
    if (const auto path = host::environmentVariable("SPRITE_EDITOR_TIMING"); path && !path->empty())
        m_file = std::fopen(path->c_str(), "a");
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
        const double monotonicMs = host::monotonicMs();
        if (const auto sinceStartMs = host::msSinceProcessStart())
            std::fprintf(m_file, "first-present %.0f\n", *sinceStartMs);
        std::fprintf(m_file, "first-present-monotonic %.3f\n", monotonicMs);
    }
    if (m_takenMs) {
        // An event stamped later than the frame, say 105 against 103, gives 0 instead of wrapping
        // to a huge unsigned number.
        std::fprintf(m_file, "key-to-present %llu\n",
                     static_cast<unsigned long long>(nowMs >= *m_takenMs ? nowMs - *m_takenMs : 0));
        m_takenMs.reset();
    }
    // Flushed at once, so that a measuring script can read the file while the program runs.
    std::fflush(m_file);
}

} // namespace sprite
