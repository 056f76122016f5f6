/*
 * Keeps finished steps on two stacks, done and undone, each a flat run of cells beside a list of
 * step lengths. The lengths must add up to the number of cells, since a step is found only by
 * counting from an end of the run. Undo and redo move the last step across, so the total held
 * stays the same and only recording has to trim.
 */
#include "editor/edit_history.h"

#include "editor/sprite.h"

#include <algorithm>
#include <iterator>

namespace sprite {

void applyChanges(Sprite& sprite, const std::vector<CellChange>& changes)
{
    for (const CellChange& c : changes)
        sprite.setCell(c.x, c.y, c.after);
}

void EditHistory::record(const std::vector<CellChange>& step)
{
    if (step.empty())
        return;
    // Cleared before the trim below, so that undone steps do not count towards the limit.
    m_undone.clear();
    m_undoneLengths.clear();
    m_done.insert(m_done.end(), step.begin(), step.end());
    m_doneLengths.push_back(static_cast<std::uint32_t>(step.size()));
    forgetOldestWhileTooLarge();
}

std::vector<CellChange> EditHistory::undo(Sprite& sprite)
{
    if (m_doneLengths.empty())
        return {};
    const std::uint32_t length = m_doneLengths.back();
    m_doneLengths.pop_back();
    const auto first = m_done.end() - length;
    // Copied out first, because the erase invalidates the iterator and the cells.
    std::vector<CellChange> step(first, m_done.end());
    m_done.erase(first, m_done.end());
    // Backwards, so that a cell changed twice in the step ends with its first colour.
    for (auto c = step.rbegin(); c != step.rend(); ++c)
        sprite.setCell(c->x, c->y, c->before);
    // Kept in its original order, not the reversed one, so that redo can apply it forwards.
    m_undone.insert(m_undone.end(), step.begin(), step.end());
    m_undoneLengths.push_back(length);
    return step;
}

std::vector<CellChange> EditHistory::redo(Sprite& sprite)
{
    if (m_undoneLengths.empty())
        return {};
    const std::uint32_t length = m_undoneLengths.back();
    m_undoneLengths.pop_back();
    const auto first = m_undone.end() - length;
    std::vector<CellChange> step(first, m_undone.end());
    m_undone.erase(first, m_undone.end());
    applyChanges(sprite, step);
    m_done.insert(m_done.end(), step.begin(), step.end());
    m_doneLengths.push_back(length);
    return step;
}

std::size_t EditHistory::bytesHeld() const
{
    return (m_done.size() + m_undone.size()) * sizeof(CellChange) +
           (m_doneLengths.size() + m_undoneLengths.size()) * sizeof(std::uint32_t);
}

void EditHistory::forgetOldestWhileTooLarge()
{
    // The newest step always stays, however large: it is at most one sprite's cells.
    while (bytesHeld() > m_maxBytes && m_doneLengths.size() > 1) {
        // With lengths 3, 1, 2 this drops the three front cells and leaves 1, 2.
        m_done.erase(m_done.begin(), m_done.begin() + m_doneLengths.front());
        m_doneLengths.pop_front();
    }
}

} // namespace sprite
