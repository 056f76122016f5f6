#include "editor/edit_history.h"

#include "editor/sprite.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sprite {

namespace {

std::size_t spriteBytes(const NamedSprite& sprite)
{
    return sprite.name.size() + sprite.sprite.cells.size() * sizeof(float) + sizeof(NamedSprite);
}

std::size_t changeBytes(const SetChange& change)
{
    return sizeof(SetChange) + spriteBytes(change.sprite) + spriteBytes(change.after);
}

void moveSprite(SpriteSet& set, std::size_t from, std::size_t to)
{
    NamedSprite moving = std::move(set[from]);
    set.erase(set.begin() + static_cast<std::ptrdiff_t>(from));
    set.insert(set.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
}

// The sprite that is current once the one at `index` has gone: the next one, or the
// previous one when it was the last.
std::size_t placeAfterRemoving(const SpriteSet& set, std::size_t index) { return std::min(index, set.size() - 1); }

} // namespace

void applyChanges(Sprite& sprite, const std::vector<CellChange>& changes)
{
    for (const CellChange& c : changes)
        sprite.setCell(c.x, c.y, c.after);
}

std::size_t applySetChange(SpriteSet& set, const SetChange& change)
{
    switch (change.kind) {
    case SetChange::Kind::Insert:
        set.insert(set.begin() + static_cast<std::ptrdiff_t>(change.index), change.sprite);
        return change.index;
    case SetChange::Kind::Remove:
        set.erase(set.begin() + static_cast<std::ptrdiff_t>(change.index));
        return placeAfterRemoving(set, change.index);
    case SetChange::Kind::Move: moveSprite(set, change.index, change.to); return change.to;
    case SetChange::Kind::Replace: set[change.index] = change.after; return change.index;
    }
    return change.index;
}

std::size_t undoSetChange(SpriteSet& set, const SetChange& change)
{
    switch (change.kind) {
    case SetChange::Kind::Insert:
        // A new sprite goes in after the one that was current when it was made.
        set.erase(set.begin() + static_cast<std::ptrdiff_t>(change.index));
        return change.index == 0 ? 0 : change.index - 1;
    case SetChange::Kind::Remove:
        set.insert(set.begin() + static_cast<std::ptrdiff_t>(change.index), change.sprite);
        return change.index;
    case SetChange::Kind::Move: moveSprite(set, change.to, change.index); return change.index;
    case SetChange::Kind::Replace: set[change.index] = change.sprite; return change.index;
    }
    return change.index;
}

std::size_t EditHistory::Steps::bytes() const
{
    return cells.size() * sizeof(CellChange) + steps.size() * sizeof(Step) + setChangeBytes;
}

void EditHistory::record(const std::vector<CellChange>& step, std::size_t sprite)
{
    if (step.empty())
        return;
    m_undone = Steps{};
    // Room is made before the step goes in, so that the history never holds more than
    // its bound, not even for a moment: a fill of the largest sprite is 1.8 MiB.
    forgetOldestWhileTooLarge(step.size() * sizeof(CellChange) + sizeof(Step));
    m_done.cells.insert(m_done.cells.end(), step.begin(), step.end());
    m_done.steps.push_back({static_cast<std::uint32_t>(sprite), static_cast<std::uint32_t>(step.size())});
}

void EditHistory::record(SetChange change)
{
    m_undone = Steps{};
    m_done.steps.push_back({static_cast<std::uint32_t>(change.index), 0});
    m_done.setChangeBytes += changeBytes(change);
    m_done.setChanges.push_back(std::move(change));
    forgetOldestWhileTooLarge();
}

namespace {

// Takes the newest step off one list of steps and puts it onto the other, as it was
// made; the caller applies it one way or the other.
template <typename Steps>
void takeNewest(Steps& from, Steps& to, std::vector<CellChange>& cells, SetChange*& setChange)
{
    const auto step = from.steps.back();
    from.steps.pop_back();
    to.steps.push_back(step);
    setChange = nullptr;
    if (step.cellCount == 0) {
        const std::size_t bytes = changeBytes(from.setChanges.back());
        from.setChangeBytes -= bytes;
        to.setChangeBytes += bytes;
        to.setChanges.push_back(std::move(from.setChanges.back()));
        from.setChanges.pop_back();
        setChange = &to.setChanges.back();
        return;
    }
    const auto first = from.cells.end() - step.cellCount;
    cells.assign(first, from.cells.end());
    from.cells.erase(first, from.cells.end());
    to.cells.insert(to.cells.end(), cells.begin(), cells.end());
}

} // namespace

std::optional<HistoryStep> EditHistory::undo(SpriteSet& set) { return carryOver(m_done, m_undone, set, false); }

std::optional<HistoryStep> EditHistory::redo(SpriteSet& set) { return carryOver(m_undone, m_done, set, true); }

std::optional<HistoryStep> EditHistory::carryOver(Steps& from, Steps& to, SpriteSet& set, bool forward)
{
    if (from.steps.empty())
        return std::nullopt;
    HistoryStep result;
    SetChange* setChange = nullptr;
    result.sprite = from.steps.back().sprite;
    takeNewest(from, to, result.cells, setChange);
    if (setChange) {
        result.sprite = forward ? applySetChange(set, *setChange) : undoSetChange(set, *setChange);
        result.setChanged = true;
        return result;
    }
    Sprite& sprite = set[result.sprite].sprite;
    if (forward) {
        applyChanges(sprite, result.cells);
        return result;
    }
    // Backwards, so that a cell changed twice in the step ends with its first colour.
    for (auto c = result.cells.rbegin(); c != result.cells.rend(); ++c)
        sprite.setCell(c->x, c->y, c->before);
    return result;
}

std::size_t EditHistory::bytesHeld() const { return m_done.bytes() + m_undone.bytes(); }

void EditHistory::forgetOldestWhileTooLarge(std::size_t comingBytes)
{
    // The newest step always stays, however large.
    const std::size_t newest = comingBytes > 0 ? 0 : 1;
    while (bytesHeld() + comingBytes > m_maxBytes && m_done.steps.size() > newest) {
        const Step oldest = m_done.steps.front();
        m_done.steps.pop_front();
        if (oldest.cellCount == 0) {
            m_done.setChangeBytes -= changeBytes(m_done.setChanges.front());
            m_done.setChanges.pop_front();
        } else {
            m_done.cells.erase(m_done.cells.begin(), m_done.cells.begin() + oldest.cellCount);
        }
    }
}

} // namespace sprite
