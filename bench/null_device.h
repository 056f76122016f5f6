#pragma once

#include "console/device.h"

namespace sprite {

// A device that shows nothing and never waits, so a benchmark measures the console's own
// work: an idle poll returns at once instead of sleeping for host events.
class NullDevice : public Device {
public:
    void present(const Frame&, const Palette&) override {}
    HostEvents takeEvents() override { return {}; }
    void waitForEvents(int) override {}
    void sleepMs(int) override {}
    std::uint64_t nowMs() override { return 0; }
};

} // namespace sprite
