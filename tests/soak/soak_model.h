#pragma once

// The soak's own model of the whole program: what each key does on each screen, what
// the line editor makes of the typed keys, which names a save can write, and how a run
// ends. It is written from the program's described behaviour, not from its code, so a
// run of the real program that disagrees with it points at one of the two.

#include "console/key_string.h"

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sprite::soak {

// What reaches the program at one of its waits: keys typed together, a close request,
// or nothing at all (an idle pass).
struct Step {
    std::vector<KeyString> keys;
    bool close = false;
};

// The painted picture as whole numbers, with the menu key that chose its mode.
struct ModelSprite {
    char menuKey = '1';
    int width = 0;
    int height = 0;
    std::vector<int> cells; // row by row, x and y from 1

    int cell(int x, int y) const { return cells[static_cast<std::size_t>((y - 1) * width + (x - 1))]; }
    int& cell(int x, int y) { return cells[static_cast<std::size_t>((y - 1) * width + (x - 1))]; }
    friend bool operator==(const ModelSprite&, const ModelSprite&) = default;
};

// The run directory as far as saving depends on it. Paths are relative, with "/".
enum class EntryKind { File, Directory, Link };
struct TreeEntry {
    EntryKind kind = EntryKind::File;
    std::string linkTarget; // of a link, relative to the link's directory
    bool locked = false;    // held under an exclusive lock by the soak while the run goes on
    bool frozen = false;    // immutable: not even root may write it (or, for a directory, into it)
};
using Tree = std::map<std::string, TreeEntry>;

struct SaveVerdict {
    enum Result {
        Written, // the file is written; landing names it, or is empty for a device
        Refused, // the save fails and leaves every file as it was
        Unsafe,  // would reach outside the run directory: the generator never types it
    };
    Result result = Refused;
    std::optional<std::string> landing;
};

// What saving under the entered name does in a directory laid out as the tree says.
SaveVerdict judgeName(const Tree& tree, std::string_view name);

// The line editor of a line input, and the answer taken from the entered line.
class LineModel {
public:
    enum class Result { Editing, Entered, Break };
    static constexpr std::size_t kLongestLine = 255;

    Result key(const KeyString& key);
    const std::string& line() const { return m_line; }

private:
    // Writes one character at the cursor as a typed one; false when the line is full.
    bool type(char c);

    std::string m_line;
    std::size_t m_cursor = 0;
    bool m_insert = false;
};
std::optional<std::string> answerOf(std::string_view line);

enum class Screen {
    ModeMenu,
    TitleScreen,
    SizeChooser,
    Editor,
    SaveQuestion,
    QuickSaveName,
    FinalSaveName,
    FinalScreen,
    BreakWait, // the "Hit any key" wait after a break
    Ended,
};
const char* screenName(Screen screen);

// One save the program attempts, with what it must leave behind.
struct SaveEvent {
    std::size_t step = 0; // the step during which the save ran
    std::string name;
    bool finalSave = false;
    SaveVerdict verdict;
    ModelSprite sprite;
};

class ProgramModel {
public:
    explicit ProgramModel(Tree tree);

    // One wait of the program: the step's keys are taken one by one until the program
    // would wait again or has ended.
    void feed(const Step& step);

    Screen screen() const { return m_screen; }
    bool ended() const { return m_screen == Screen::Ended; }
    int exitStatus() const { return m_exitStatus; }
    std::size_t stepsTaken() const { return m_stepsTaken; }
    const std::vector<SaveEvent>& saves() const { return m_saves; }
    bool sawUnsafeName() const { return m_sawUnsafeName; }
    const Tree& tree() const { return m_tree; }
    const LineModel& lineEditor() const { return m_lineEditor; }
    const ModelSprite& sprite() const { return m_sprite; }
    // The sprite that a break with unsaved changes keeps in a recovery file, and the step
    // during which it did.
    const std::optional<ModelSprite>& recovered() const { return m_recovered; }
    std::size_t recoveredAtStep() const { return m_recoveredAtStep; }
    int chooserWidth() const { return m_width; }
    int chooserHeight() const { return m_height; }

private:
    enum class CloseAction { EndProgram, PressEsc, Ignore };
    CloseAction closeAction() const;
    void takeKey(const KeyString& key);
    void editorKey(const KeyString& key);
    // The fill: the cell and its neighbours side by side of the target colour, and theirs.
    void fill(int x, int y, int target);
    void lineKey(const KeyString& key);
    void answer(const std::string& answer);
    bool save(const std::string& name, bool finalSave);
    void startLine(Screen screen);
    void end(int status);

    Tree m_tree;
    Screen m_screen = Screen::ModeMenu;
    int m_exitStatus = 0;
    std::size_t m_stepsTaken = 0;
    std::deque<KeyString> m_queue;
    char m_menuKey = '1';
    int m_maxColour = 255;
    int m_width = 2;
    int m_height = 2;
    ModelSprite m_sprite;
    std::vector<int> m_writtenCells; // the cells as the last save wrote them
    std::optional<ModelSprite> m_recovered;
    std::size_t m_recoveredAtStep = 0;
    std::vector<std::vector<int>> m_history; // the cells after each change, the first ones first
    std::size_t m_historyAt = 0;             // where the cells stand in it
    int m_colour = 0;
    int m_cursorX = 1;
    int m_cursorY = 1;
    LineModel m_lineEditor;
    std::vector<SaveEvent> m_saves;
    bool m_sawUnsafeName = false;
};

// A readable form of a key and of a step, for failure reports.
std::string describeKey(const KeyString& key);
std::string describeStep(const Step& step);
// The text with every character outside printable ASCII shown as \xNN.
std::string describeText(std::string_view text);

} // namespace sprite::soak
