#pragma once

#include "console/screen_mode.h"
#include "editor/sprite_set.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace sprite {

// The set as the last edit left it and as the last save wrote it, copied where a
// second thread can read it while the editor's thread is busy or stuck (in a call to a
// frozen display, say). Every member may be called from any thread.
class SpriteSnapshot {
public:
    // The editor's set as it is and as a file last held it (the empty sprite before
    // any save, or the set of the files it opened).
    void start(ScreenMode mode, const SpriteSet& set, const SpriteSet& written);
    // After a change to the set: costs a comparison when nothing changed.
    void edited(const SpriteSet& set);
    // After a save has written the set as it is now.
    void written(const SpriteSet& set);

    struct Unsaved {
        ScreenMode mode;
        SpriteSet set;
    };
    // The set if it holds changes that no save has written.
    std::optional<Unsaved> unsaved() const;

    // Keeping the sprite happens once per run, by whichever thread comes first: the
    // first call runs keep, a later one waits until that has finished and runs nothing.
    // Returns whether this call ran it.
    bool keepOnce(const std::function<void()>& keep);

private:
    mutable std::mutex m_mutex; // guards the copies below
    std::optional<ScreenMode> m_mode;
    SpriteSet m_now;
    SpriteSet m_written;

    std::mutex m_keeping; // held while the sprite is being kept
    bool m_kept = false;
};

} // namespace sprite
