#include "flow/recovery_guard.h"

#include "console/host/clock.h"
#include "export/recovery_file.h"

#include <cstdio>
#include <cstdlib>

namespace sprite {

RecoveryGuard::RecoveryGuard(SpriteSnapshot& snapshot)
    : m_snapshot(snapshot)
    , m_thread([this] { watch(); })
{
}

RecoveryGuard::~RecoveryGuard()
{
    m_stopping = true;
    m_wake.wake();
    m_thread.join();
}

void RecoveryGuard::watch()
{
    host::leaveEndSignalsToOtherThreads();
    while (!m_stopping) {
        m_wake.wait(-1);
        const host::HostEnd ending = host::endingSignalSoFar();
        if (m_stopping || ending == host::HostEnd::None)
            continue;
        // The main thread ends the run in its own way when it can: it sees the mark at
        // its next wait for events, keeps the sprite and shuts down. It is given this
        // long; later wake-ups (a second signal) do not move the deadline.
        const double deadlineMs = host::monotonicMs() + kGraceMs;
        for (double leftMs = kGraceMs; !m_stopping && leftMs > 0; leftMs = deadlineMs - host::monotonicMs())
            m_wake.wait(static_cast<int>(leftMs) + 1);
        if (m_stopping)
            return;
        m_snapshot.keepOnce([&] {
            if (const auto unsaved = m_snapshot.unsaved())
                keepUnsavedSprite(unsaved->mode, unsaved->set);
        });
        std::fflush(stderr);
        // Nothing may wait for the main thread or run its destructors: they would call
        // the display that holds it.
        std::_Exit(host::exitStatusOf(ending));
    }
}

} // namespace sprite
