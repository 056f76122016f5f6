#pragma once

#include "editor/sprite_set.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sprite {

// One cell's change: where, and its colour before and after. Cells hold whole colours
// from 0 to 255 and a sprite is at most 640 x 480 cells, so six bytes say it all.
struct CellChange {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
    friend bool operator==(const CellChange&, const CellChange&) = default;
};

// A change to the set rather than to one sprite's cells: a sprite put in, taken out,
// moved to another place, or replaced by another of its name or size (a rename, a
// resize). Each holds what it needs to be undone.
struct SetChange {
    enum class Kind { Insert, Remove, Move, Replace };
    Kind kind = Kind::Insert;
    // Insert: the sprite's place once it is in; Remove: its place before it went; Move:
    // where it was; Replace: which.
    std::size_t index = 0;
    std::size_t to = 0; // Move: where it goes
    NamedSprite sprite; // Insert and Remove: the sprite; Replace: the sprite before
    NamedSprite after;  // Replace: the sprite after
};

// What an undo or a redo did: the sprite it concerns, current again afterwards (for a
// sprite taken out, the one that takes its place), and the cells it changed there, or
// that it changed the set.
struct HistoryStep {
    std::size_t sprite = 0;
    std::vector<CellChange> cells;
    bool setChanged = false;
};

// What changes the set, one step per paint, stroke, tool or change to the set, to be
// undone and redone in order. Cell steps lie end to end in one store of six bytes per
// changed cell, with 8 bytes per step for its sprite and length, so a single paint
// costs 14 bytes, a tool on a 55 x 22 sprite under 8 KiB and a fill of a 640 x 480 one
// 1.8 MiB; a change to the set keeps the sprites it needs. The history keeps everything
// from the start of the run up to kMaxBytes (32 MiB: some two million paints, or some
// four thousand tools on a 55 x 22 sprite); past that the oldest steps are forgotten, one
// at a time.
class EditHistory {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

    explicit EditHistory(std::size_t maxBytes = kMaxBytes)
        : m_maxBytes(maxBytes)
    {
    }

    // Keeps a finished step of the cells of the set's sprite at `sprite`; a step that
    // changed nothing is not kept. Whatever was undone can no longer be redone.
    void record(const std::vector<CellChange>& step, std::size_t sprite = 0);
    // Keeps a change that was made to the set.
    void record(SetChange change);
    // Undoes the newest step on the set and says what it did; nothing when there is
    // nothing to undo.
    std::optional<HistoryStep> undo(SpriteSet& set);
    // Makes the newest undone step again; nothing when there is none.
    std::optional<HistoryStep> redo(SpriteSet& set);

    bool canUndo() const { return !m_done.steps.empty(); }
    bool canRedo() const { return !m_undone.steps.empty(); }
    std::size_t bytesHeld() const;

private:
    struct Step {
        std::uint32_t sprite = 0;
        std::uint32_t cellCount = 0; // 0 for a change to the set
    };
    // Steps in the order they were made, each cell step's cells and each set step's
    // change in order beside them.
    struct Steps {
        std::deque<Step> steps;
        std::deque<CellChange> cells;
        std::deque<SetChange> setChanges;
        std::size_t setChangeBytes = 0;
        std::size_t bytes() const;
    };
    // The oldest steps forgotten while the history and a step of comingBytes about to
    // be kept would pass the bound; the newest step kept stays, however large.
    void forgetOldestWhileTooLarge(std::size_t comingBytes = 0);
    // The newest step of one list made again (forward) or undone, and put onto the other.
    std::optional<HistoryStep> carryOver(Steps& from, Steps& to, SpriteSet& set, bool forward);

    std::size_t m_maxBytes;
    Steps m_done;
    Steps m_undone; // the newest undone last
};

// Sets each cell to its colour after the change.
void applyChanges(Sprite& sprite, const std::vector<CellChange>& changes);

// Makes a change to the set, or undoes it, and returns the place of the sprite that it
// concerns afterwards (see HistoryStep::sprite).
std::size_t applySetChange(SpriteSet& set, const SetChange& change);
std::size_t undoSetChange(SpriteSet& set, const SetChange& change);

} // namespace sprite
