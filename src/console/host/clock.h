#pragma once

#include <ctime>
#include <optional>

namespace sprite::host {

// Milliseconds on a clock that never jumps, from an arbitrary start; other programs on
// the same machine read the same clock.
double monotonicMs();

// Milliseconds since this process started, when the host can tell.
std::optional<double> msSinceProcessStart();

// The calendar time in the user's time zone.
std::tm localTime(std::time_t time);

} // namespace sprite::host
