#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace sprite {

struct Sprite;

// One cell's change: where, and its colour before and after. Cells hold whole colours
// from 0 to 255 and a sprite has at most 55 x 22 cells, so four bytes say it all.
struct CellChange {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t before = 0;
    std::uint8_t after = 0;
    friend bool operator==(const CellChange&, const CellChange&) = default;
};

// What changes the cells, one step per paint, stroke or tool, to be undone and redone in
// order. The steps lie end to end in one store of four bytes per changed cell, with four
// bytes per step for its length, so a single paint costs 8 bytes and a tool on the
// largest sprite under 5 KiB. The history keeps everything from the start of the run up
// to kMaxBytes (32 MiB: four million paints, or some seven thousand tools on the largest
// sprite); past that the oldest steps are forgotten, one at a time.
class EditHistory {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

    explicit EditHistory(std::size_t maxBytes = kMaxBytes)
        : m_maxBytes(maxBytes)
    {
    }

    // Keeps a finished step; a step that changed nothing is not kept. Whatever was undone
    // can no longer be redone.
    void record(const std::vector<CellChange>& step);
    // Puts the cells of the newest step back as they were and returns that step, in
    // the order it was made; empty when there is nothing to undo.
    std::vector<CellChange> undo(Sprite& sprite);
    // Makes the newest undone step again and returns it; empty when there is none.
    std::vector<CellChange> redo(Sprite& sprite);

    bool canUndo() const { return !m_doneLengths.empty(); }
    bool canRedo() const { return !m_undoneLengths.empty(); }
    std::size_t bytesHeld() const;

private:
    void forgetOldestWhileTooLarge();

    std::size_t m_maxBytes;
    std::deque<CellChange> m_done;
    std::deque<std::uint32_t> m_doneLengths;
    // The undone steps, the newest undone last, each in the order it was made.
    std::vector<CellChange> m_undone;
    std::vector<std::uint32_t> m_undoneLengths;
};

// Sets each cell to its colour after the change.
void applyChanges(Sprite& sprite, const std::vector<CellChange>& changes);

} // namespace sprite
