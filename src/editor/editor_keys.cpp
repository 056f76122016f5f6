/*
 * Keeps the editor's controls in one table that serves both readers and the key lookup. Each line
 * pairs its wording for the documentation with the key strings and commands behind it, so the two
 * can be kept in step in one place. commandOfKey searches the same table that editorKeyTable hands
 * out, and finds only which command a key means; carrying it out is left to the caller. Mouse
 * gestures stand in the table for their wording alone.
 */
#include "editor/editor_keys.h"

#include <algorithm>

namespace sprite {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The wording is held as string views, which own no text; that works because they point
// at string literals, and a line built from a temporary string would be left pointing at freed
// memory.
const std::vector<KeyTableLine>& editorKeyTable()
{
    using C = EditorCommand;
    using namespace keys;
    // The order of the lines is the order in the documentation, and those marked true, which are
    // on the editor's own help lines, must stay at the front. Where a line names two keys, its
    // bindings follow the order of the wording: for "] / [" the first is ColourUp, the second
    // ColourDown. One command may have several keys, as Redo does. The wording only describes:
    // limits such as colour 255 or the zoom sizes are not enforced here, so a change to them
    // elsewhere needs its text changed too.
    static const std::vector<KeyTableLine> table{
        {"arrow keys",
         "move the cursor one cell",
         {{kUp, C::CursorUp}, {kDown, C::CursorDown}, {kLeft, C::CursorLeft}, {kRight, C::CursorRight}},
         true},
        {"] / [", "next / previous colour", {{"]", C::ColourUp}, {"[", C::ColourDown}}, true},
        {"} / {",
         "ten colours up / down (the colour stops at 0 and at 255, or 15 at 640x480)",
         {{"}", C::ColourUpTen}, {"{", C::ColourDownTen}},
         true},
        {"Space", "paint the cell under the cursor in the current colour", {{" ", C::Paint}}, true},
        {"s",
         "quick save: type a file name and Enter; editing goes on. An empty name saves nothing",
         {{"s", C::QuickSave}},
         true},
        {"Esc", "the save question", {{kEsc, C::SaveQuestion}}, true},
        {"left button on a cell", "the cursor goes there and paints the cell, as the arrow keys and Space would", {}},
        {"left button dragged",
         "paints every cell the pointer crosses, a straight line of cells however fast the pointer moves; one undo step when the button comes up",
         {}},
        {"right button on a cell", "takes that cell's colour as the current colour", {}},
        {"left button on the palette strip", "takes that line's colour", {}},
        {"wheel up / down", "next / previous colour, as ] and [", {}},
        {"Ctrl+wheel up / down", "zoom in / out, as Ctrl+plus and Ctrl+minus", {}},
        {"Shift+left button",
         "a line from the last cell painted (or the cursor's cell) to the cell clicked, where the cursor goes; "
         "Shift+clicks in turn draw a line of lines",
         {}},
        {"Ctrl+left button dragged / Ctrl+Shift+left button dragged",
         "a rectangle, outlined / filled, from the cell where the button went down to the cell where it came up, "
         "shown while dragging",
         {}},
        {"right button dragged",
         "the mark at the cell where the button went down, the cursor at the cell where it came up",
         {}},
        {"middle button on a cell", "fill from that cell, as Ctrl+F from the cursor's", {}},
        {"Ctrl+Z", "undo the last change: a paint, a stroke, a tool or a change to the set", {{kUndo, C::Undo}}},
        {"Ctrl+Y, Ctrl+Shift+Z", "redo", {{kRedo, C::Redo}, {kRedoShifted, C::Redo}}},
        {"Ctrl+F",
         "fill: the cells of the cursor cell's colour that touch it side by side, and theirs, take the current colour",
         {{kFill, C::Fill}}},
        {"Alt+H / Alt+V",
         "mirror the sprite left to right / top to bottom (the left Alt key; AltGr still types its characters)",
         {{kMirrorLeftRight, C::MirrorLeftRight}, {kMirrorTopBottom, C::MirrorTopBottom}}},
        {"Ctrl+arrow keys",
         "move the whole sprite one cell that way; what leaves one edge comes back at the other",
         {{kShiftUp, C::ShiftUp},
          {kShiftDown, C::ShiftDown},
          {kShiftLeft, C::ShiftLeft},
          {kShiftRight, C::ShiftRight}}},
        {"PgDn / PgUp",
         "the next / previous sprite of the set",
         {{kNextSprite, C::NextSprite}, {kPreviousSprite, C::PreviousSprite}}},
        {"Alt+PgDn / Alt+PgUp",
         "move the sprite one place later / earlier in the set",
         {{kMoveSpriteLater, C::MoveSpriteLater}, {kMoveSpriteEarlier, C::MoveSpriteEarlier}}},
        {"Insert", "a new blank sprite of the same size after this one", {{kNewSprite, C::NewSprite}}},
        {"Ctrl+D", "a copy of the sprite after it: the next frame of an animation", {{kCopySprite, C::CopySprite}}},
        {"Ctrl+Delete", "remove the sprite from the set (never the only one)", {{kRemoveSprite, C::RemoveSprite}}},
        {"F2",
         "rename the sprite: type its name and Enter; an empty name keeps it",
         {{kRenameSprite, C::RenameSprite}}},
        {"Alt+Right / Alt+Left",
         "the sprite one column wider / narrower, at its right edge",
         {{kWider, C::Wider}, {kNarrower, C::Narrower}}},
        {"Alt+Down / Alt+Up",
         "the sprite one row taller / shorter, at its bottom edge",
         {{kTaller, C::Taller}, {kShorter, C::Shorter}}},
        {"Ctrl+P",
         "play the set in the preview, 8 sprites a second, while editing goes on; Ctrl+P again stops",
         {{kPlay, C::Play}}},
        {"Ctrl+B",
         "set the mark at the cursor's cell, the second corner of the shapes and of a copy; on another cell it "
         "moves there, on the marked cell it goes",
         {{kMark, C::Mark}}},
        {"Ctrl+L", "a line from the mark to the cursor in the current colour", {{kLine, C::Line}}},
        {"Ctrl+R / Ctrl+Shift+R",
         "a rectangle with the mark and the cursor as opposite corners, outlined / filled",
         {{kRectangle, C::Rectangle}, {kFilledRectangle, C::FilledRectangle}}},
        {"Ctrl+E / Ctrl+Shift+E",
         "an ellipse inside the rectangle of the mark and the cursor, outlined / filled",
         {{kEllipse, C::Ellipse}, {kFilledEllipse, C::FilledEllipse}}},
        {"Ctrl+Insert", "copy the box between the mark and the cursor", {{kCopy, C::Copy}}},
        {"Shift+Delete", "cut: copy the box, then its cells take colour 0", {{kCut, C::Cut}}},
        {"Shift+Insert",
         "paste the copy with its top-left cell at the cursor, into any sprite of the set; colour 0 is pasted too",
         {{kPaste, C::Paste}}},
        {"Alt+C",
         "every cell of the cursor cell's colour, touching or not, takes the current colour",
         {{kSwapColour, C::SwapColour}}},
        {"Ctrl+plus (or Ctrl+equal) / Ctrl+minus",
         "zoom in / out: cells of 1, 2, 3, 5, 8, 12 or 16 pixels, 5 at the start; under 3 without grid lines",
         {{kZoomIn, C::ZoomIn}, {kZoomOut, C::ZoomOut}}},
    };
    return table;
}

// Compares the whole key string with each binding in turn and stops at the first match. If a key
// were entered twice, the earlier line would win and the later one would never be reached, so each
// key string should be bound once.
std::optional<EditorCommand> commandOfKey(const KeyString& key)
{
    // For "s" the search passes the arrow, colour and Space lines and returns QuickSave from the
    // fifth. Mouse lines have no bindings, so the inner loop skips them without a special case.
    for (const KeyTableLine& line : editorKeyTable())
        for (const KeyBinding& binding : line.bindings)
            if (binding.key == key)
                return binding.command;
    // An unbound key is an ordinary result, not an error, so callers must test the optional before
    // using it.
    return std::nullopt;
}

} // namespace sprite
