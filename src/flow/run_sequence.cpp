#include "flow/run_sequence.h"

#include "console/console.h"
#include "console/host/end_signals.h"
#include "editor/editor_loop.h"
#include "editor/editor_screen.h"
#include "export/recovery_file.h"
#include "flow/final_screen.h"
#include "flow/grid_size_chooser.h"
#include "flow/mode_menu.h"
#include "flow/pictures.h"
#include "flow/save_dialogs.h"
#include "flow/title_screen.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace sprite {

namespace {

// The program's name in the error stop's address.
constexpr std::string_view kModuleName = "SPRITE";

// Editing and the save dialogs, by turns, until the user ends the run: the name of the
// file that a final save wrote, or nothing when no save is wanted.
std::optional<std::string> editUntilTheEnd(Console& console, EditorSession& session)
{
    SpriteSaveDialogs dialogs(console, session);
    ResumeAt resumeAt = ResumeAt::GridPass;
    for (;;) {
        if (runEditor(console, session, resumeAt) == PassResult::QuickSave) {
            resumeAt = dialogs.quickSave();
            continue;
        }
        DialogOutcome outcome = dialogs.saveQuestion();
        if (const ResumeAt* at = std::get_if<ResumeAt>(&outcome))
            resumeAt = *at;
        else if (auto* written = std::get_if<FinalSaveWritten>(&outcome))
            return std::move(written->fileName);
        else
            return std::nullopt;
    }
}

// The editor, whose sprite outlives every end that the user did not choose: a hang-up, a
// request to terminate, the loss of the display, an interrupt while a question waits, a
// break at a line entry, a run-time error stop, a window that can no longer be drawn and
// memory that ran out. Each of them first writes the changes that no save has written to
// a recovery file; then the end goes on as before, the break and the error stop with
// their screens. The deliberate ends (no save wanted,
// an empty final name) return and keep nothing.
std::optional<std::string> editKeepingTheSprite(Console& console, EditorSession& session, SpriteSnapshot* snapshot)
{
    // Once only, whichever end comes first: with a snapshot, its guard thread may be
    // the one (it keeps the snapshot's copy, and never runs keepNow). The session's end
    // may come while this thread keeps the sprite (its message box lets the window's
    // messages in), and then finds it kept: kept is set before the keeping starts.
    bool kept = false;
    const auto keepOnce = [&](bool userMayWait) {
        if (kept)
            return;
        const auto keepNow = [&] {
            kept = true;
            if (session.unsavedChanges())
                keepUnsavedSprite(session.mode(), session.set, userMayWait);
        };
        if (snapshot)
            snapshot->keepOnce(keepNow);
        else
            keepNow();
    };
    const auto keep = [&] { keepOnce(true); };
    // The end of a Windows session gives no time to unwind, and nobody is there to read a
    // message box.
    const host::ActionBeforeSessionEnd atSessionEnd([&] { keepOnce(false); });
    try {
        return editUntilTheEnd(console, session);
    } catch (const HostEnded&) {
        keep();
        throw;
    } catch (const BreakRequested&) {
        keep();
        throw;
    } catch (const RunTimeError&) {
        keep();
        throw;
    } catch (const DeviceFailure&) {
        keep();
        throw;
    } catch (const std::bad_alloc&) {
        keep();
        throw;
    }
}

// The set with its first sprite's cells all 0, for the editor to paint them in.
SpriteSet blankedFirst(SpriteSet set)
{
    Sprite& first = set.front().sprite;
    first = Sprite::create(first.width, first.height);
    return set;
}

// From the editor's set-up to the program's end. Cells that a file brought are painted
// in after the set-up, before the first grid pass; they are in a file already, so only
// what the user changes afterwards is unsaved.
void runFromEditor(Console& console, ScreenMode mode, GridSize size, const Pictures& pictures,
                   const SpriteSet* opened, SpriteSnapshot* snapshot)
{
    // An opened set's first sprite is painted in as the user would; the others wait
    // until they become current.
    EditorSession session = opened ? EditorSession(mode, blankedFirst(*opened)) : EditorSession(mode, size);
    setUpEditor(console, session);
    // The set-up leaves the banners' corner empty, and nothing is shown before the
    // editor's first poll, so the banners are on its very first frame.
    drawBanners(console, pictures);
    if (opened) {
        paintCells(console, session, opened->front().sprite);
        session.markWritten();
    }

    if (snapshot)
        session.leaveSnapshotsIn(*snapshot);
    if (const std::optional<std::string> fileName = editKeepingTheSprite(console, session, snapshot))
        showFinalScreen(console, *fileName);
    console.endProgram();
}

} // namespace

int runSpriteEditor(Console& console, SpriteSnapshot* snapshot)
{
    console.setModuleName(kModuleName);
    return runProgram(console, [&] {
        console.setMode(kStartMode);
        const ScreenMode mode = runModeMenu(console);

        const Pictures pictures = loadPictures();
        drawTitlePicture(console, pictures);
        showTitleScreen(console);

        runFromEditor(console, mode, runGridSizeChooser(console), pictures, nullptr, snapshot);
    });
}

ScreenMode startModeFor(const OpenedFiles& files) { return files.mode.value_or(kStartMode); }

int runSpriteEditor(Console& console, const OpenedFiles& files, SpriteSnapshot* snapshot)
{
    console.setModuleName(kModuleName);
    return runProgram(console, [&] {
        console.setMode(startModeFor(files));
        const ScreenMode mode = files.mode ? *files.mode : runModeMenu(console);
        const SpriteSet opened = setInMode(files, mode);

        const Pictures pictures = loadPictures();
        const Sprite& first = opened.front().sprite;
        runFromEditor(console, mode, GridSize{first.width, first.height}, pictures, &opened, snapshot);
    });
}

} // namespace sprite
