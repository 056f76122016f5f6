#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

namespace sprite {

// A diagnostic aid for measuring the real program from outside (bench/measure-binary),
// off unless the environment variable SPRITE_EDITOR_TIMING names a file. It then appends
// these lines to that file:
//   first-present <ms>             once, when the first console frame is on the screen:
//                                  ms since the process started, to 10 ms (the kernel's
//                                  start time comes in clock ticks)
//   first-present-monotonic <ms>   the same moment on CLOCK_MONOTONIC, for a launcher
//                                  that noted that clock just before starting the program
//   key-to-present <ms>            for each frame presented after the console took keys
//                                  or mouse button presses: from the host event time of
//                                  the oldest of them
// With the variable unset every call is a single test of a null pointer.
class TimingTrace {
public:
    TimingTrace();
    ~TimingTrace();
    TimingTrace(const TimingTrace&) = delete;
    TimingTrace& operator=(const TimingTrace&) = delete;

    bool enabled() const { return m_file != nullptr; }

    // A key press reached the device; eventMs is its event time on the device's clock.
    void keyArrived(std::uint64_t eventMs)
    {
        if (m_file != nullptr && !m_arrivedMs)
            m_arrivedMs = eventMs;
    }
    // The keys that arrived so far were handed to the console.
    void keysTaken()
    {
        if (m_file == nullptr)
            return;
        if (m_arrivedMs && !m_takenMs)
            m_takenMs = m_arrivedMs;
        m_arrivedMs.reset();
    }
    // A console frame has just been presented; nowMs is on the same clock as the keys.
    void framePresented(std::uint64_t nowMs)
    {
        if (m_file != nullptr)
            write(nowMs);
    }

private:
    void write(std::uint64_t nowMs);

    std::FILE* m_file = nullptr;
    bool m_firstPresentWritten = false;
    std::optional<std::uint64_t> m_arrivedMs;
    std::optional<std::uint64_t> m_takenMs;
};

} // namespace sprite
