#pragma once

#include "console/host/end_signals.h"
#include "editor/sprite_snapshot.h"

#include <atomic>
#include <thread>

namespace sprite {

// A hang-up or a request to terminate ends the run, and the run keeps its unsaved
// sprite on the way out. But the main thread may be stuck where no signal reaches it:
// inside a call to a display that no longer answers (a stopped X server, a hung
// compositor or forwarded connection), and a shutdown's SIGKILL follows its SIGTERM a
// few seconds later. So a thread of its own sleeps until an end signal comes; when the
// main thread has not ended the process within kGraceMs, the thread writes the recovery
// file from the snapshot (unless the main thread has kept the sprite already) and ends
// the process with the signal's status. It touches nothing of the display.
class RecoveryGuard {
public:
    static constexpr int kGraceMs = 1000;

    explicit RecoveryGuard(SpriteSnapshot& snapshot);
    // Stops the thread; for the normal end of the process.
    ~RecoveryGuard();
    RecoveryGuard(const RecoveryGuard&) = delete;
    RecoveryGuard& operator=(const RecoveryGuard&) = delete;

private:
    void watch();

    SpriteSnapshot& m_snapshot;
    host::EndSignalWake m_wake;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace sprite
