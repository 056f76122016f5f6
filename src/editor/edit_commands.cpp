#include "console/console.h"
#include "editor/editor.h"
#include "editor/editor_screen.h"

namespace sprite {

namespace {

using keys::kUp;
using keys::kDown;
using keys::kLeft;
using keys::kRight;
using keys::kEsc;

void changeColour(Console& console, EditorState& state, float step)
{
    eraseMarker(console, state);
    // Not limited here: the next pass's clamps bring the colour back onto its end.
    state.currentColour += step;
}

void moveCursor(Console& console, EditorState& state, float cellsRight, float cellsDown)
{
    eraseCursor(console, state);
    state.cursorPixelX += 5 * cellsRight;
    state.cursorCellX += cellsRight;
    state.cursorPixelY += 5 * cellsDown;
    state.cursorCellY += cellsDown;
}

void paint(Console& console, EditorSession& session)
{
    EditorState& s = session.state;
    drawPaintedCell(console, s);
    session.sprite.setCell(s.cursorCellX, s.cursorCellY, s.currentColour);
    drawPreviewPixel(console, session);
}

} // namespace

PassResult editPass(Console& console, EditorSession& session)
{
    EditorState& state = session.state;
    clampEditorState(state, session.sprite, session.maxColour);
    drawPassElements(console, session);

    // When no key waits, the poll shows the frame and sleeps a few milliseconds for host
    // events, so an idle editor costs almost nothing and a key is taken the moment it comes.
    const KeyString key = console.pollKey();

    if (key == "]")
        changeColour(console, state, 1);
    else if (key == "[")
        changeColour(console, state, -1);
    else if (key == "}")
        changeColour(console, state, 10);
    else if (key == "{")
        changeColour(console, state, -10);
    else if (key == kUp)
        moveCursor(console, state, 0, -1);
    else if (key == kDown)
        moveCursor(console, state, 0, 1);
    else if (key == kLeft)
        moveCursor(console, state, -1, 0);
    else if (key == kRight)
        moveCursor(console, state, 1, 0);
    else if (key == " ")
        paint(console, session);
    else if (key == kEsc)
        return PassResult::SaveQuestion;
    else if (key == "s")
        return PassResult::QuickSave;
    else
        blankPromptRow(console);
    return PassResult::Next;
}

void runEditor(Console& console, EditorSession& session, const std::function<void()>& drawBanners,
               SaveDialogs& dialogs)
{
    // From here on a close request must not lose the sprite: it asks the save question.
    console.setCloseAction(CloseAction::PressEsc);
    setUpEditor(console, session, drawBanners);
    for (;;) {
        drawGrid(console, session);
        ResumeAt resume = ResumeAt::NextEditPass;
        while (resume == ResumeAt::NextEditPass) {
            switch (editPass(console, session)) {
            case PassResult::Next: break;
            case PassResult::SaveQuestion: resume = dialogs.saveQuestion(); break;
            case PassResult::QuickSave: resume = dialogs.quickSave(); break;
            }
        }
    }
}

} // namespace sprite
