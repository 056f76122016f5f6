#include "flow/run_sequence.h"

#include "console/console.h"
#include "editor/editor.h"
#include "export/save_dialogs.h"
#include "flow/pictures.h"
#include "flow/screens.h"

#include <string>

namespace sprite {

int runSpriteEditor(Console& console)
{
    return runProgram(console, [&] {
        console.setMode(kStartMode);
        const ScreenMode mode = runModeMenu(console);

        const Pictures pictures = loadPictures();
        drawTitlePicture(console, pictures);
        showTitleScreen(console);

        EditorSession session(mode, runGridSizeChooser(console));
        setUpEditor(console, session);
        // The set-up leaves the banners' corner empty, and nothing is shown before the
        // editor's first poll, so the banners are on its very first frame.
        drawBanners(console, pictures);

        SpriteSaveDialogs dialogs(console, session);
        const std::string fileName = runEditor(console, session, dialogs);
        showFinalScreen(console, fileName);
        console.endProgram();
    });
}

} // namespace sprite
