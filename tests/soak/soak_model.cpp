/*
 * Predicts, key by key, what a run of the sprite program does and what its saves leave behind,
 * without touching the disk. feed() queues the keys of a step and takeKey() hands them one at a
 * time to the current screen. The editor changes cells and history, while the question screens
 * pass keys to a LineModel until Enter or a break. An entered line goes through answerOf() to
 * answer(), which changes the screen or calls save(), and save() lets judgeName() decide the
 * outcome from the tree. State carries over between calls, so steps must be fed in the order of
 * the run.
 */
#include "soak/soak_model.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace sprite::soak {

namespace {

using keys::kDown;
using keys::kEnter;
using keys::kEsc;
using keys::kLeft;
using keys::kRight;
using keys::kUp;

// Both separators and the dot are missing here on purpose: judgeName() has rules of its own for
// them.
constexpr std::string_view kRefusedCharacters = "\"+,:;<=>[]|*?";
constexpr std::array<std::string_view, 9> kDeviceNames = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                          "LPT1", "LPT2", "LPT3", "PIPE"};

// Changes ASCII letters only, by hand, so the locale has no say and bytes above 127 stay as they
// are.
std::string upperCased(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Builds a key of the tree from the first count components: {"a", "b", "c"} with count 2 gives
// "a/b".
std::string joined(const std::vector<std::string>& parts, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            path += '/';
        path += parts[i];
    }
    return path;
}

// Drops "." and lets ".." take the component before it; false when ".." would climb out
// of the start.
bool resolveInto(std::vector<std::string>& parts, std::string_view text)
{
    // The parts may already hold a directory to start from: {"d"} with "../e/./f" becomes {"e",
    // "f"}. Empty components, as in "a//b", vanish. On false the parts are left half changed, so
    // callers must drop them.
    std::string part;
    auto finish = [&] {
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
        return true;
    };
    for (char c : text) {
        if (isSeparator(c)) {
            if (!finish())
                return false;
        } else {
            part += c;
        }
    }
    // The last component has no separator after it, so it is finished here.
    return finish();
}

SaveVerdict refused() { return {SaveVerdict::Refused, std::nullopt}; }
SaveVerdict unsafe() { return {SaveVerdict::Unsafe, std::nullopt}; }
SaveVerdict written(std::string landing) { return {SaveVerdict::Written, std::move(landing)}; }

// Walks the path through the tree: first the directories above the target, then the target itself,
// and a link by starting again on the path it leads to. The hop limit ends a ring of links: the
// first call has hops 0, so eight links are followed and a ninth gives Unsafe. Empty parts mean
// the run directory itself, which a link target such as ".." can produce.
SaveVerdict judgePath(const Tree& tree, const std::vector<std::string>& parts, int hops)
{
    if (parts.empty() || hops > 8)
        return unsafe();
    // Checks each proper prefix: for "a/b/c" these are "a" and "a/b". A missing directory refuses
    // the save, as none is created for it.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto directory = tree.find(joined(parts, i));
        if (directory == tree.end())
            return refused();
        if (directory->second.kind == EntryKind::Link)
            return unsafe(); // no fixture links to a directory
        if (directory->second.kind != EntryKind::Directory)
            return refused();
    }
    const std::string target = joined(parts, parts.size());
    // at() cannot throw here, because the loop above has already found the parent in the tree. A
    // target directly in the run directory has no parent entry and counts as not frozen.
    const bool parentFrozen = parts.size() > 1 && tree.at(joined(parts, parts.size() - 1)).frozen;
    const auto entry = tree.find(target);
    // A new file needs a parent that can take a new entry, so a frozen one refuses it.
    if (entry == tree.end())
        return parentFrozen ? refused() : written(target);
    switch (entry->second.kind) {
    case EntryKind::Directory: return refused();
    case EntryKind::File:
        return entry->second.locked || entry->second.frozen || parentFrozen ? refused() : written(target);
    case EntryKind::Link: {
        const std::string& link = entry->second.linkTarget;
        if (link.empty() || isSeparator(link.front()))
            return unsafe();
        // A link target is relative to the directory that holds the link, so the link's own name
        // is dropped first: link "d/l" with target "../x" gives {"d"}, then {"x"}.
        std::vector<std::string> next(parts.begin(), parts.end() - 1);
        if (!resolveInto(next, link))
            return unsafe();
        return judgePath(tree, next, hops + 1);
    }
    }
    return unsafe();
}

} // namespace

// Applies the rules on the name's spelling first and asks the tree last. The order decides between
// Refused and Unsafe: "/a*b" is Refused for its character before its leading separator could make
// it Unsafe.
SaveVerdict judgeName(const Tree& tree, std::string_view name)
{
    if (name.empty())
        return unsafe();
    // The two devices the generator names on purpose: one takes everything, one is full.
    if (name == "/dev/null")
        return {SaveVerdict::Written, std::nullopt};
    if (name == "/dev/full")
        return refused();
    if (name.size() >= 5 && name[4] == ':') {
        const std::string device = upperCased(std::string(name.substr(0, 4)));
        if (std::find(kDeviceNames.begin(), kDeviceNames.end(), device) != kDeviceNames.end())
            return refused();
    }
    // The unsigned code matters: where char is signed, a byte above 127 would be negative and pass
    // for a control character.
    for (char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code >= 127 || kRefusedCharacters.find(c) != std::string_view::npos)
            return refused();
    }
    if (isSeparator(name.front()))
        return unsafe();

    // Splits without dropping anything, unlike resolveInto(), because the checks below need the
    // empty and dot components: "a/" gives {"a", ""}. It starts with one component, so back() is
    // valid from the first character on.
    std::vector<std::string> raw(1);
    for (char c : name) {
        if (isSeparator(c))
            raw.emplace_back();
        else
            raw.back() += c;
    }
    // At most one dot per component: "a.b/c.d" passes, "a.b.c" is refused. A component ".." is
    // left to resolveInto().
    for (const std::string& component : raw)
        if (component != ".." && std::count(component.begin(), component.end(), '.') >= 2)
            return refused();
    // A name ending in a separator, ".", or ".." names a directory, which is never a file.
    if (raw.back().empty() || raw.back() == "." || raw.back() == "..")
        return refused();

    std::vector<std::string> parts;
    // Here the parts start empty, at the run directory, so "../x" climbs out and is Unsafe, while
    // "a/../x" becomes {"x"}.
    if (!resolveInto(parts, name))
        return unsafe();
    return judgePath(tree, parts, 0);
}

// ---------------------------------------------------------------------------------------
// The line editor, from the line input's key table

namespace {

enum class Edit {
    Type,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    CutToEnd,
    Clear,
    SwitchInsert,
    Tab,
    Enter,
    LineFeed,
    Break,
    Nothing,
};

// Every key that has a row in the key table, the control characters that stand for
// other keys included.
const std::map<KeyString, Edit>& editingKeys()
{
    using keys::character;
    using keys::extended;
    // Built on the first call and shared by later ones. A key in this table is never typed as a
    // character, since editOf() looks here first.
    static const std::map<KeyString, Edit> table = {
        {character(keys::Backspace), Edit::Backspace},
        {extended(keys::Delete), Edit::Delete},
        {extended(keys::Left), Edit::Left},
        {character(keys::CtrlRightBracket), Edit::Left},
        {extended(keys::Right), Edit::Right},
        {character(keys::CtrlBackslash), Edit::Right},
        {extended(keys::Home), Edit::Home},
        {character(keys::CtrlK), Edit::Home},
        {extended(keys::End), Edit::End},
        {character(keys::CtrlN), Edit::End},
        {extended(keys::CtrlLeft), Edit::WordLeft},
        {character(keys::CtrlB), Edit::WordLeft},
        {extended(keys::CtrlRight), Edit::WordRight},
        {character(keys::CtrlF), Edit::WordRight},
        {extended(keys::CtrlEnd), Edit::CutToEnd},
        {character(keys::CtrlE), Edit::CutToEnd},
        {character(keys::Esc), Edit::Clear},
        {character(keys::CtrlU), Edit::Clear},
        {extended(keys::Insert), Edit::SwitchInsert},
        {character(keys::CtrlR), Edit::SwitchInsert},
        {character(keys::Tab), Edit::Tab},
        {character(keys::Enter), Edit::Enter},
        {character(keys::LineFeed), Edit::LineFeed},
        {character(keys::CtrlC), Edit::Break},
        {extended(keys::CtrlBreak), Edit::Break},
    };
    return table;
}

Edit editOf(const KeyString& key)
{
    const auto& table = editingKeys();
    if (const auto found = table.find(key); found != table.end())
        return found->second;
    // A character key types its character: the printable ASCII ones and the PC's glyphs
    // above 127. The program drops the other control characters (and 127).
    if (key.size() == 1) {
        // An extended key without a row in the table has two characters, so it never gets here and
        // ends up as Nothing.
        const auto code = static_cast<unsigned char>(key[0]);
        if (code >= 32 && code != 127)
            return Edit::Type;
    }
    return Edit::Nothing;
}

// Moving, cutting, clearing and ending the line leave insert mode. Typing, Backspace, Delete and
// Tab keep it, so inserted text can be corrected without switching the mode on again.
bool turnsInsertOff(Edit edit)
{
    switch (edit) {
    case Edit::Enter:
    case Edit::Home:
    case Edit::End:
    case Edit::Left:
    case Edit::Right:
    case Edit::WordLeft:
    case Edit::WordRight:
    case Edit::CutToEnd:
    case Edit::Clear:
    case Edit::LineFeed:
    case Edit::Break: return true;
    default: return false;
    }
}

// A word is a run of letters and digits of ASCII.
bool isInWord(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

} // namespace

bool LineModel::type(char c)
{
    // Only a character that makes the line longer can fail. In a full line of 255, overwriting at
    // position 10 still works, while inserting there or typing at the end returns false and
    // changes nothing.
    const bool lengthens = m_insert || m_cursor == m_line.size();
    if (lengthens && m_line.size() == kLongestLine)
        return false;
    if (m_insert)
        m_line.insert(m_cursor, 1, c);
    else if (m_cursor < m_line.size())
        m_line[m_cursor] = c;
    else
        m_line.push_back(c);
    ++m_cursor;
    return true;
}

// Applies one key and says whether the line goes on. The cursor stays between 0 and the line's
// length, so the erase, insert and resize calls are in range. On Entered the text is left alone
// for the caller to read through line().
LineModel::Result LineModel::key(const KeyString& key)
{
    const Edit edit = editOf(key);
    if (turnsInsertOff(edit))
        m_insert = false;
    switch (edit) {
    case Edit::Type: type(key[0]); break;
    case Edit::Backspace:
        // At the start of the line there is nothing before the cursor, so Backspace takes the
        // first character instead and the cursor stays at 0.
        if (m_cursor > 0)
            m_line.erase(--m_cursor, 1);
        else if (!m_line.empty())
            m_line.erase(0, 1);
        break;
    case Edit::Delete:
        if (m_cursor < m_line.size())
            m_line.erase(m_cursor, 1);
        break;
    case Edit::Left:
        if (m_cursor > 0)
            --m_cursor;
        break;
    case Edit::Right:
        // At the end of the line, Right lengthens it by a blank, so that blank is part of the text
        // the caller reads later.
        if (m_cursor < m_line.size())
            ++m_cursor;
        else if (m_line.size() < kLongestLine) {
            m_line.push_back(' ');
            ++m_cursor;
        }
        break;
    case Edit::Home: m_cursor = 0; break;
    case Edit::End: m_cursor = m_line.size(); break;
    case Edit::WordLeft:
        // Back over the gap before the cursor, then to the start of the word before it.
        while (m_cursor > 0 && !isInWord(m_line[m_cursor - 1]))
            --m_cursor;
        while (m_cursor > 0 && isInWord(m_line[m_cursor - 1]))
            --m_cursor;
        break;
    case Edit::WordRight:
        // Past the rest of the word under the cursor, then over the gap to the next one;
        // without a next word the cursor stops at the end.
        while (m_cursor < m_line.size() && isInWord(m_line[m_cursor]))
            ++m_cursor;
        while (m_cursor < m_line.size() && !isInWord(m_line[m_cursor]))
            ++m_cursor;
        break;
    // The cursor is never past the end, so this can only shorten the line.
    case Edit::CutToEnd: m_line.resize(m_cursor); break;
    case Edit::Clear:
        m_line.clear();
        m_cursor = 0;
        break;
    case Edit::SwitchInsert: m_insert = !m_insert; break;
    case Edit::Tab: {
        // The next multiple of 8, never the current one: cursor 3 goes to 8, cursor 8 to 16. The
        // blanks go through type(), so without insert mode they overwrite what is there. In the
        // last columns the stop is 256, beyond the longest line, and the loop ends when type()
        // returns false at 255.
        const std::size_t stop = (m_cursor / 8 + 1) * 8;
        while (m_cursor < stop && type(' ')) {
        }
        break;
    }
    case Edit::Enter: return Result::Entered;
    case Edit::Break: return Result::Break;
    case Edit::LineFeed:
    case Edit::Nothing: break;
    }
    return Result::Editing;
}

// The answer from the entered line: a quoted text, or the text up to the first comma
// without its trailing blanks; anything after it but blanks, tabs and line feeds refuses
// the line ("Redo from start").
std::optional<std::string> answerOf(std::string_view line)
{
    constexpr std::string_view kSkipped = " \t\n";
    // When nothing but skipped characters is left, the search gives npos and min() turns it into
    // the line's length, so skip() returns an index that can be compared with the end.
    auto skip = [&](std::size_t from) { return std::min(line.find_first_not_of(kSkipped, from), line.size()); };

    // Some examples: a blank line answers "", which is not the same as a refusal. A quoted "a,b"
    // keeps its comma. Unquoted a,b is refused, because rest stops on the comma and a comma is not
    // skipped.
    std::size_t rest = skip(0);
    std::string answer;
    if (rest < line.size() && line[rest] == '"') {
        // Without a closing quote the rest of the line is the answer, trailing blanks included,
        // and nothing is left over that could refuse it.
        const std::size_t closing = line.find('"', rest + 1);
        if (closing == std::string_view::npos)
            return std::string(line.substr(rest + 1));
        answer = line.substr(rest + 1, closing - rest - 1);
        rest = closing + 1;
    } else {
        const std::size_t end = std::min(line.find(',', rest), line.size());
        answer = line.substr(rest, end - rest);
        // For an empty answer the search gives npos, and npos + 1 wraps to 0, so the erase is
        // still valid.
        answer.erase(answer.find_last_not_of(' ') + 1);
        rest = end;
    }
    if (skip(rest) != line.size())
        return std::nullopt;
    return answer;
}

// ---------------------------------------------------------------------------------------
// The program

const char* screenName(Screen screen)
{
    switch (screen) {
    case Screen::ModeMenu: return "mode menu";
    case Screen::TitleScreen: return "title screen";
    case Screen::SizeChooser: return "grid-size chooser";
    case Screen::Editor: return "editor";
    case Screen::SaveQuestion: return "save question";
    case Screen::QuickSaveName: return "quick-save name";
    case Screen::FinalSaveName: return "final-save name";
    case Screen::FinalScreen: return "final screen";
    case Screen::BreakWait: return "wait after a break";
    case Screen::Ended: return "ended";
    }
    return "?";
}

ProgramModel::ProgramModel(Tree tree)
    : m_tree(std::move(tree))
{
}

// What a close request does depends on the screen. Esc in the editor leads to the save question,
// and in the wait after a break it counts as the awaited key. While a line is being typed the
// request has no effect.
ProgramModel::CloseAction ProgramModel::closeAction() const
{
    switch (m_screen) {
    case Screen::Editor:
    case Screen::BreakWait: return CloseAction::PressEsc;
    case Screen::SaveQuestion:
    case Screen::QuickSaveName:
    case Screen::FinalSaveName: return CloseAction::Ignore;
    default: return CloseAction::EndProgram;
    }
}

// Takes the whole step before returning, so keys typed together can cross several screens. A step
// after the end is neither taken nor counted.
void ProgramModel::feed(const Step& step)
{
    if (ended())
        return;
    // Counted before the keys are taken, so save() and lineKey() subtract 1 to get the step's
    // index from 0.
    ++m_stepsTaken;
    m_queue.insert(m_queue.end(), step.keys.begin(), step.keys.end());
    if (step.close) {
        // The close request is seen after the keys of its step were queued.
        switch (closeAction()) {
        case CloseAction::EndProgram: end(0); return;
        case CloseAction::PressEsc: m_queue.push_back(kEsc); break;
        case CloseAction::Ignore: break;
        }
    }
    while (!m_queue.empty() && !ended()) {
        // A copy, because the queue drops its element on the next line, and a break or the end of
        // the program empties the queue while the key is still in use.
        const KeyString key = m_queue.front();
        m_queue.pop_front();
        takeKey(key);
    }
}

void ProgramModel::end(int status)
{
    m_screen = Screen::Ended;
    m_exitStatus = status;
    m_queue.clear();
}

// A new LineModel for each question: text, cursor and insert mode do not carry over, not even when
// the same question is asked again.
void ProgramModel::startLine(Screen screen)
{
    m_screen = screen;
    m_lineEditor = LineModel();
}

void ProgramModel::takeKey(const KeyString& key)
{
    switch (m_screen) {
    case Screen::ModeMenu:
        if (key == "1" || key == "2") {
            m_menuKey = key[0];
            m_maxColour = key == "1" ? 255 : 15;
            m_screen = Screen::TitleScreen;
        }
        break;
    case Screen::TitleScreen: m_screen = Screen::SizeChooser; break;
    case Screen::SizeChooser:
        // The chooser holds the width within 2 to 55 and the height within 2 to 22. fill() relies
        // on such a small grid, as it recurses from cell to cell.
        if (key == kLeft)
            m_width = std::max(2, m_width - 1);
        else if (key == kRight)
            m_width = std::min(55, m_width + 1);
        else if (key == kUp)
            m_height = std::max(2, m_height - 1);
        else if (key == kDown)
            m_height = std::min(22, m_height + 1);
        else if (key == kEnter) {
            m_sprite = ModelSprite{m_menuKey, m_width, m_height,
                                   std::vector<int>(static_cast<std::size_t>(m_width * m_height), 0)};
            // The empty grid counts as written, so a break before any change makes no recovery
            // file. It is also the first history entry, which undo cannot go behind.
            m_writtenCells = m_sprite.cells;
            m_history = {m_sprite.cells};
            m_historyAt = 0;
            m_screen = Screen::Editor;
        }
        break;
    case Screen::Editor: editorKey(key); break;
    case Screen::SaveQuestion:
    case Screen::QuickSaveName:
    case Screen::FinalSaveName: lineKey(key); break;
    case Screen::FinalScreen: end(0); break;
    case Screen::BreakWait: end(1); break;
    case Screen::Ended: break;
    }
}

// Applies one key, then compares the cells with the copy taken at the start. A key that only moves
// the cursor, changes the colour or paints a cell in the colour it already has therefore adds
// nothing to the history.
void ProgramModel::editorKey(const KeyString& key)
{
    const ModelSprite before = m_sprite;
    if (key == "]")
        m_colour = std::min(m_maxColour, m_colour + 1);
    else if (key == "[")
        m_colour = std::max(0, m_colour - 1);
    else if (key == "}")
        m_colour = std::min(m_maxColour, m_colour + 10);
    else if (key == "{")
        m_colour = std::max(0, m_colour - 10);
    else if (key == kUp)
        m_cursorY = std::max(1, m_cursorY - 1);
    else if (key == kDown)
        m_cursorY = std::min(m_sprite.height, m_cursorY + 1);
    else if (key == kLeft)
        m_cursorX = std::max(1, m_cursorX - 1);
    else if (key == kRight)
        m_cursorX = std::min(m_sprite.width, m_cursorX + 1);
    else if (key == " ")
        m_sprite.cell(m_cursorX, m_cursorY) = m_colour;
    else if (key == kEsc)
        startLine(Screen::SaveQuestion);
    else if (key == "s")
        startLine(Screen::QuickSaveName);
    else if (key == keys::kUndo || key == keys::kRedo || key == keys::kRedoShifted) {
        // The history is the list of the cells after each step that changed them.
        if (key == keys::kUndo && m_historyAt > 0)
            --m_historyAt;
        else if (key != keys::kUndo && m_historyAt + 1 < m_history.size())
            ++m_historyAt;
        // Returns before the history is extended below; otherwise each undo would be recorded as a
        // change and cut off the redo steps.
        m_sprite.cells = m_history[m_historyAt];
        return;
    } else if (key == keys::kFill)
        fill(m_cursorX, m_cursorY, m_sprite.cell(m_cursorX, m_cursorY));
    else {
        // Mirrors and wrapping shifts: each cell takes the colour of the cell it came from.
        const int w = m_sprite.width, h = m_sprite.height;
        // Gives the source cell for each target cell, counted from 1. With width 4, a shift to the
        // left lets column 1 take column 2, and column 4 take 4 % 4 + 1 = 1. Keys that match
        // nothing return before from is called.
        std::function<std::pair<int, int>(int, int)> from;
        if (key == keys::kMirrorLeftRight)
            from = [w](int x, int y) { return std::pair{w + 1 - x, y}; };
        else if (key == keys::kMirrorTopBottom)
            from = [h](int x, int y) { return std::pair{x, h + 1 - y}; };
        else if (key == keys::kShiftLeft)
            from = [w](int x, int y) { return std::pair{x % w + 1, y}; };
        else if (key == keys::kShiftRight)
            from = [w](int x, int y) { return std::pair{x == 1 ? w : x - 1, y}; };
        else if (key == keys::kShiftUp)
            from = [h](int x, int y) { return std::pair{x, y % h + 1}; };
        else if (key == keys::kShiftDown)
            from = [h](int x, int y) { return std::pair{x, y == 1 ? h : y - 1}; };
        else
            return;
        for (int y = 1; y <= h; ++y)
            for (int x = 1; x <= w; ++x) {
                const auto [fx, fy] = from(x, y);
                // Reads from the copy, since the sprite is overwritten in place and cells still
                // needed as sources would be lost.
                m_sprite.cell(x, y) = before.cell(fx, fy);
            }
    }
    if (m_sprite.cells != before.cells) {
        // A change after an undo drops the states that redo could have reached: with four states
        // and m_historyAt 1, two are kept, the new one becomes the third and m_historyAt becomes
        // 2.
        m_history.resize(m_historyAt + 1);
        m_history.push_back(m_sprite.cells);
        ++m_historyAt;
    }
}

void ProgramModel::fill(int x, int y, int target)
{
    // Painted cells no longer match the target, which is what ends the recursion. If the target
    // were the current colour, painting would change nothing and the calls would never stop. Each
    // nested level paints another cell, so the depth is bounded by the grid, at most 55 * 22 =
    // 1210 cells.
    if (x < 1 || x > m_sprite.width || y < 1 || y > m_sprite.height || m_sprite.cell(x, y) != target ||
        target == m_colour)
        return;
    m_sprite.cell(x, y) = m_colour;
    fill(x - 1, y, target);
    fill(x + 1, y, target);
    fill(x, y - 1, target);
    fill(x, y + 1, target);
}

void ProgramModel::lineKey(const KeyString& key)
{
    switch (m_lineEditor.key(key)) {
    case LineModel::Result::Editing: return;
    case LineModel::Result::Break:
        // The break empties the keyboard queue: keys typed with the Ctrl+C are lost.
        m_queue.clear();
        // Changes that no save has written go to a recovery file first.
        if (m_sprite.cells != m_writtenCells) {
            // Compared by content, so changes that were undone back to the written cells need no
            // recovery.
            m_recovered = m_sprite;
            m_recoveredAtStep = m_stepsTaken - 1;
        }
        m_screen = Screen::BreakWait;
        return;
    case LineModel::Result::Entered: break;
    }
    // An empty answer is still an answer and goes on to answer(). Only a refused line asks the
    // same question again.
    if (const std::optional<std::string> taken = answerOf(m_lineEditor.line()))
        answer(*taken);
    else
        startLine(m_screen); // "Redo from start"
}

// Any reply to the save question other than y or n, an empty one included, goes back to the
// editor. A failed quick save does too, while a failed final save asks for another name.
void ProgramModel::answer(const std::string& answer)
{
    switch (m_screen) {
    case Screen::SaveQuestion: {
        const std::string upper = upperCased(answer);
        if (upper == "N")
            end(0);
        else if (upper == "Y")
            startLine(Screen::FinalSaveName);
        else
            m_screen = Screen::Editor;
        break;
    }
    case Screen::QuickSaveName:
        if (!answer.empty())
            save(answer, false);
        m_screen = Screen::Editor;
        break;
    case Screen::FinalSaveName:
        if (answer.empty())
            end(0); // "Save aborted!"
        else if (save(answer, true))
            m_screen = Screen::FinalScreen;
        else
            startLine(Screen::FinalSaveName);
        break;
    default: break;
    }
}

// Judges the name, records the attempt whatever the verdict, and returns whether it was written.
// The sprite is copied into the event, so later painting does not change what the file is expected
// to hold.
bool ProgramModel::save(const std::string& name, bool finalSave)
{
    SaveEvent event{m_stepsTaken - 1, name, finalSave, judgeName(m_tree, name), m_sprite};
    if (event.verdict.result == SaveVerdict::Unsafe)
        m_sawUnsafeName = true;
    const bool wasWritten = event.verdict.result == SaveVerdict::Written;
    // A device has no landing and adds nothing to the tree. The landing may differ from the typed
    // name, for instance when the name is a link.
    if (wasWritten && event.verdict.landing && !m_tree.count(*event.verdict.landing))
        m_tree[*event.verdict.landing] = TreeEntry{};
    // A save to /dev/null counts as written as well. After a refused save the changes stay
    // unsaved, so a later break still makes a recovery file.
    if (wasWritten)
        m_writtenCells = m_sprite.cells;
    m_saves.push_back(std::move(event));
    return wasWritten;
}

// ---------------------------------------------------------------------------------------
// Reports

std::string describeKey(const KeyString& key)
{
    // An extended key is a NUL followed by its scan code. Any other length except a single
    // character is shown as "<?>".
    if (key.size() == 2 && key[0] == '\0') {
        switch (static_cast<unsigned char>(key[1])) {
        case keys::Up: return "<Up>";
        case keys::Down: return "<Down>";
        case keys::Left: return "<Left>";
        case keys::Right: return "<Right>";
        case keys::Home: return "<Home>";
        case keys::End: return "<End>";
        case keys::Insert: return "<Ins>";
        case keys::Delete: return "<Del>";
        case keys::CtrlLeft: return "<Ctrl+Left>";
        case keys::CtrlRight: return "<Ctrl+Right>";
        case keys::CtrlEnd: return "<Ctrl+End>";
        case keys::CtrlBreak: return "<Ctrl+Break>";
        default: return "<scan " + std::to_string(static_cast<unsigned char>(key[1])) + ">";
        }
    }
    if (key.size() != 1)
        return "<?>";
    const auto code = static_cast<unsigned char>(key[0]);
    switch (code) {
    case 13: return "<Enter>";
    case 27: return "<Esc>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 32: return "<Space>";
    default: break;
    }
    char text[16];
    if (code < 32)
        std::snprintf(text, sizeof text, "^%c", static_cast<char>(code + 64));
    else if (code >= 127)
        std::snprintf(text, sizeof text, "\\x%02X", code);
    else
        std::snprintf(text, sizeof text, "%c", static_cast<char>(code));
    return text;
}

std::string describeStep(const Step& step)
{
    // A close request hides any keys of the same step. Keys typed together are put in brackets, as
    // in [a <Enter>].
    if (step.close)
        return "<close>";
    if (step.keys.empty())
        return "<idle>";
    if (step.keys.size() == 1)
        return describeKey(step.keys.front());
    std::string text = "[";
    for (std::size_t i = 0; i < step.keys.size(); ++i)
        text += (i > 0 ? " " : "") + describeKey(step.keys[i]);
    return text + "]";
}

std::string describeText(std::string_view text)
{
    std::string shown;
    for (char c : text) {
        // Without the unsigned cast a byte above 127 could be a negative number, and %02X would
        // print it with more than two digits.
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code < 127) {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
            shown += escaped;
        }
    }
    return shown;
}

} // namespace sprite::soak
