#include "flow/run_sequence.h"

#include "console/console.h"
#include "editor/editor.h"
#include "export/recovery_file.h"
#include "export/save_dialogs.h"
#include "flow/pictures.h"
#include "flow/screens.h"

#include <string>

namespace sprite {

namespace {

// The editor, whose sprite outlives every end that the user did not choose: a hang-up, a
// request to terminate, the loss of the display, an interrupt while a question waits, a
// break at a line entry and a run-time error stop. Each of them first writes the
// changes that no save has written to a recovery file; then the end goes on as before,
// the break and the error stop with their screens. The deliberate ends (no save wanted,
// an empty final name) are ProgramEnd itself and keep nothing.
std::string runEditorKeepingTheSprite(Console& console, EditorSession& session, SpriteSaveDialogs& dialogs)
{
    const auto keep = [&] {
        if (dialogs.unsavedChanges())
            keepUnsavedSprite(session.mode(), session.sprite);
    };
    try {
        return runEditor(console, session, dialogs);
    } catch (const HostEnded&) {
        keep();
        throw;
    } catch (const BreakRequested&) {
        keep();
        throw;
    } catch (const RunTimeError&) {
        keep();
        throw;
    }
}

// From the editor's set-up to the program's end. Cells that a file brought are painted
// in after the set-up, before the first grid pass.
void runFromEditor(Console& console, ScreenMode mode, GridSize size, const Pictures& pictures,
                   const Sprite* openedCells)
{
    EditorSession session(mode, size);
    setUpEditor(console, session);
    // The set-up leaves the banners' corner empty, and nothing is shown before the
    // editor's first poll, so the banners are on its very first frame.
    drawBanners(console, pictures);
    if (openedCells)
        paintCells(console, session, *openedCells);

    SpriteSaveDialogs dialogs(console, session);
    const std::string fileName = runEditorKeepingTheSprite(console, session, dialogs);
    showFinalScreen(console, fileName);
    console.endProgram();
}

} // namespace

int runSpriteEditor(Console& console)
{
    return runProgram(console, [&] {
        console.setMode(kStartMode);
        const ScreenMode mode = runModeMenu(console);

        const Pictures pictures = loadPictures();
        drawTitlePicture(console, pictures);
        showTitleScreen(console);

        runFromEditor(console, mode, runGridSizeChooser(console), pictures, nullptr);
    });
}

ScreenMode startModeFor(const LoadedFile& file)
{
    const auto* sprite = std::get_if<SpriteFile>(&file);
    return sprite ? sprite->mode : kStartMode;
}

int runSpriteEditor(Console& console, const LoadedFile& file)
{
    return runProgram(console, [&] {
        console.setMode(startModeFor(file));
        const ScreenMode mode = std::holds_alternative<SpriteFile>(file) ? startModeFor(file) : runModeMenu(console);
        const SpriteFile opened = spriteInMode(file, mode);

        const Pictures pictures = loadPictures();
        runFromEditor(console, mode, GridSize{opened.sprite.width, opened.sprite.height}, pictures, &opened.sprite);
    });
}

} // namespace sprite
