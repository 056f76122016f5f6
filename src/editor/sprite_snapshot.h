#pragma once

#include "console/screen_mode.h"
#include "editor/sprite.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace sprite {

// The sprite as the last edit left it and as the last save wrote it, copied where a
// second thread can read it while the editor's thread is busy or stuck (in a call to a
// frozen display, say). Every member may be called from any thread.
class SpriteSnapshot {
public:
    // The editor's sprite as it is and as a file last held it (the empty sprite before
    // any save, or the cells of the file it opened).
    void start(ScreenMode mode, const Sprite& sprite, const std::vector<float>& writtenCells);
    // After a change to the cells: costs a comparison when nothing changed.
    void edited(const Sprite& sprite);
    // After a save has written the sprite as it is now.
    void written(const Sprite& sprite);

    struct Unsaved {
        ScreenMode mode;
        Sprite sprite;
    };
    // The sprite if it holds changes that no save has written.
    std::optional<Unsaved> unsaved() const;

    // Keeping the sprite happens once per run, by whichever thread comes first: the
    // first call runs keep, a later one waits until that has finished and runs nothing.
    // Returns whether this call ran it.
    bool keepOnce(const std::function<void()>& keep);

private:
    mutable std::mutex m_mutex; // guards the copies below
    std::optional<ScreenMode> m_mode;
    Sprite m_now;
    std::vector<float> m_written;

    std::mutex m_keeping; // held while the sprite is being kept
    bool m_kept = false;
};

} // namespace sprite
