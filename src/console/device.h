#pragma once

#include "console/frame.h"
#include "console/host_end.h"
#include "console/key_string.h"
#include "console/mouse_event.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace sprite {

// What the host delivered since the last look: key presses already turned into
// KeyStrings and mouse events in frame pixels, together in the order done, whether the
// user asked to close the program, and whether the host ends it from outside (a signal,
// a lost display).
struct HostEvents {
    std::vector<InputEvent> input;
    bool closeRequested = false;
    HostEnd end = HostEnd::None;
};

// Thrown by a device that can no longer show frames: the memory for a frame, a texture or
// the window's surface could not be had, or the window could not be drawn. The run
// cannot go on blind; whoever owns unsaved work keeps it and lets the failure end the
// program.
struct DeviceFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A timeout of Device::waitForEvents: no limit.
inline constexpr int kNoTimeLimit = -1;

// The screen, keyboard and clock behind a Console. The console does all drawing in
// memory; a device only shows finished frames and collects what the user does.
class Device {
public:
    virtual ~Device() = default;

    // Shows the frame through the palette. Called only when something changed.
    virtual void present(const Frame& frame, const Palette& palette) = 0;

    // Returns the events that arrived since the last call, without waiting.
    virtual HostEvents takeEvents() = 0;

    // Sleeps until a host event arrives or timeoutMs have passed; kNoTimeLimit sleeps
    // until an event arrives, however long that takes. Whatever the device must do of
    // its own accord (end the bell's flash, say) may end the sleep early.
    virtual void waitForEvents(int timeoutMs) = 0;

    // Sleeps for ms without collecting anything.
    virtual void sleepMs(int ms) = 0;

    // A monotonic clock in milliseconds.
    virtual std::uint64_t nowMs() = 0;

    // The display's refresh rate; 0 means frames may be presented at any rate.
    virtual int refreshHz() { return 0; }

    // The line editor's bell: a short sound or flash that leaves the frame alone.
    virtual void bell() {}
};

} // namespace sprite
