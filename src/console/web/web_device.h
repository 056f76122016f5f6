#pragma once

#include "console/device.h"

#include <cstdint>
#include <vector>

namespace sprite {

// The screen and keyboard of a web page: the frame drawn on the page's canvas at the
// largest whole number of device pixels per frame pixel that fits, letterboxed, and the
// page's key events turned into KeyStrings by mapBrowserKey. Waiting gives the page back
// to the browser until an event arrives or the time is up (the program's loops stay as
// they are; the build suspends them). The page's own requests arrive as host ends: a
// file to open, or the tab going away, end the run as a hang-up does, so that unsaved
// work goes to a recovery file. The page side lives in device_library.js.
class WebDevice : public Device {
public:
    WebDevice() = default;

    void present(const Frame& frame, const Palette& palette) override;
    HostEvents takeEvents() override;
    void waitForEvents(int timeoutMs) override;
    void sleepMs(int ms) override;
    std::uint64_t nowMs() override;
    // A short flash of the letterbox around the picture; the frame itself is left alone.
    void bell() override;

private:
    std::vector<std::uint8_t> m_rgba;
};

} // namespace sprite
