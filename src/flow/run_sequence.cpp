#include "flow/run_sequence.h"

#include "console/console.h"
#include "editor/editor.h"
#include "export/save_dialogs.h"
#include "flow/pictures.h"
#include "flow/screens.h"

namespace sprite {

int runSpriteEditor(Console& console)
{
    return runProgram(console, [&] {
        console.setMode(ScreenMode::Screen13);
        const ScreenMode mode = runModeMenu(console);

        const Pictures pictures = loadPictures();
        drawTitlePicture(console, pictures);
        showTitleScreen(console);

        EditorSession session;
        session.mode = mode;
        session.maxColour = maxColourOf(mode);
        runGridSizeChooser(console, session.chosenWidth, session.chosenHeight);

        SpriteSaveDialogs dialogs(console, session,
                                  [&](const std::string& fileName) { showFinalScreen(console, fileName); });
        runEditor(console, session, [&] { drawBanners(console, pictures); }, dialogs);
    });
}

} // namespace sprite
