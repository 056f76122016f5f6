#pragma once

#include "console/key_string.h"

#include <optional>
#include <string_view>
#include <vector>

namespace sprite {

// Every command the editor's keys carry out.
enum class EditorCommand {
    ColourUp,
    ColourDown,
    ColourUpTen,
    ColourDownTen,
    CursorUp,
    CursorDown,
    CursorLeft,
    CursorRight,
    Paint,
    SaveQuestion,
    QuickSave,
    Undo,
    Redo,
    Fill,
    MirrorLeftRight,
    MirrorTopBottom,
    ShiftUp,
    ShiftDown,
    ShiftLeft,
    ShiftRight,
    NextSprite,
    PreviousSprite,
    MoveSpriteLater,
    MoveSpriteEarlier,
    NewSprite,
    CopySprite,
    RemoveSprite,
    RenameSprite,
    Wider,
    Narrower,
    Taller,
    Shorter,
    Play,
    Mark,
    Line,
    Rectangle,
    FilledRectangle,
    Ellipse,
    FilledEllipse,
    Copy,
    Cut,
    Paste,
    SwapColour,
    ZoomIn,
    ZoomOut,
};

struct KeyBinding {
    KeyString key;
    EditorCommand command;
};

// One line of the editor's key table as the documentation shows it: the keys as a user
// names them, what they do, and the key strings behind them. A line without key strings
// is a mouse gesture, which the loop handles from its events. The lines of the keys
// that the editor's own help lines list come first.
struct KeyTableLine {
    std::string_view keys;
    std::string_view description;
    std::vector<KeyBinding> bindings;
    bool onHelpLines = false;
};

// The whole table, in the order the documentation lists it.
const std::vector<KeyTableLine>& editorKeyTable();

// The command of a key string; nothing for a string that no line holds, which only
// blanks the prompt row.
std::optional<EditorCommand> commandOfKey(const KeyString& key);

} // namespace sprite
