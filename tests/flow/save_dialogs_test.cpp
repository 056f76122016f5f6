#include "flow/save_dialogs.h"

#include "console/host/files.h"
#include "editor/editor_fixture.h"
#include "export/export_writer.h"
#include "support/screen_text.h"
#include "support/sprite_rows.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <vector>

namespace sprite {
namespace {

using test::fileBytes;
using test::rowText;

// The editor on a 3 x 2 sprite with the colours of the exported file's worked example,
// and the dialogs on top of it. A dialog returns what the user chose; ending the program
// is the run's business, so a dialog that throws ProgramEnd fails the test.
class SaveDialogsTest : public ::testing::Test {
protected:
    test::TemporaryDirectory directory;
    test::EditorFixture editor;
    SpriteSaveDialogs dialogs{editor.console, editor.session};

    void SetUp() override
    {
        editor.start(ScreenMode::Screen13, 3, 2);
        editor.console.setCloseAction(CloseAction::PressEsc); // as the editor's loop has it
        paint({{5, 0, 12}, {255, 40, 7}});
    }

    // The sprite's cells as the user would have painted them.
    void paint(const test::CellRows& rows) { editor.session.sprite() = test::spriteOf(rows); }

    std::string exported() const { return ExportWriter(editor.session.mode(), editor.session.sprite()).text(); }

    // Runs a dialog with the typed text as its script and returns its outcome; the whole
    // script must have been read by then.
    template <typename Dialog>
    auto run(Dialog dialog, std::string_view typed)
    {
        editor.device.typeText(typed);
        const auto outcome = dialog();
        EXPECT_TRUE(editor.device.scriptDone()) << "the dialog returned before the script ran out";
        return outcome;
    }
    DialogOutcome question(std::string_view typed)
    {
        return run([this] { return dialogs.saveQuestion(); }, typed);
    }
    ResumeAt quickSave(std::string_view typed)
    {
        return run([this] { return dialogs.quickSave(); }, typed);
    }

    std::vector<float> cells() const { return editor.session.sprite().cells; }
};

const DialogOutcome kEndWithoutSaving = EndWithoutSaving{};
const DialogOutcome kNextEditPass = ResumeAt::NextEditPass;
DialogOutcome written(const char* name) { return FinalSaveWritten{name}; }

TEST_F(SaveDialogsTest, AnswerNEndsAtOnceWithoutSaving)
{
    for (const char* answer : {"n\r", "N\r", " n \r"}) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(question(answer), kEndWithoutSaving);
        EXPECT_TRUE(directory.entries().empty());
        EXPECT_TRUE(editor.session.unsavedChanges());
    }
}

TEST_F(SaveDialogsTest, OtherAnswersGoBackToEditingAsItWas)
{
    const std::vector<float> before = cells();
    const EditorState stateBefore = editor.state();
    for (const char* answer : {"c\r", "yes\r", "no\r", "\r", "   \r", "Q\r"}) {
        SCOPED_TRACE(answer);
        editor.console.setCloseAction(CloseAction::PressEsc);
        EXPECT_EQ(question(answer), kNextEditPass);
        EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);
        EXPECT_EQ(rowText(editor.console, 18).rfind("Save file? (y/n/c)", 0), 0u);
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(editor.state().cursorCellX, stateBefore.cursorCellX);
        EXPECT_EQ(editor.state().currentColour, stateBefore.currentColour);
        EXPECT_TRUE(directory.entries().empty());
    }
    EXPECT_EQ(rowText(editor.console, 18), "Save file? (y/n/c) Q");
}

TEST_F(SaveDialogsTest, AnswerYWritesTheFileAndEndsAtTheFinalScreen)
{
    for (const char* answer : {"y\r", " Y \r"}) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(question(std::string(answer) + "pic1.bas\r"), written("pic1.bas"));

        EXPECT_EQ(rowText(editor.console, 1), "Enter filename, or <none> to abort:");
        EXPECT_EQ(rowText(editor.console, 2), "pic1.bas");
        EXPECT_EQ(fileBytes("pic1.bas"), exported());
        EXPECT_EQ(directory.entries(), std::set<std::string>{"pic1.bas"});
        EXPECT_FALSE(editor.session.unsavedChanges());
    }
}

TEST_F(SaveDialogsTest, EmptyNameAbortsTheFinalSave)
{
    EXPECT_EQ(question("y\r  \r"), kEndWithoutSaving);
    EXPECT_EQ(rowText(editor.console, 3), "Save aborted!");
    EXPECT_TRUE(directory.entries().empty());
}

TEST_F(SaveDialogsTest, QuickSaveWithoutANameWritesNothing)
{
    EXPECT_EQ(quickSave("\r"), ResumeAt::GridPass);
    EXPECT_EQ(rowText(editor.console, 18), "Filename:");
    EXPECT_TRUE(directory.entries().empty());
    EXPECT_TRUE(editor.session.unsavedChanges());

    // A final save afterwards still ends at the final screen.
    EXPECT_EQ(question("y\rlater.bas\r"), written("later.bas"));
    EXPECT_EQ(fileBytes("later.bas"), exported());
}

TEST_F(SaveDialogsTest, QuickSaveWritesAndReplacesAndGoesBackToTheGrid)
{
    EXPECT_EQ(quickSave("sprite.bas\r"), ResumeAt::GridPass);
    EXPECT_EQ(rowText(editor.console, 18), "Filename: sprite.bas");
    EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);
    const std::string first = exported();
    EXPECT_EQ(fileBytes("sprite.bas"), first);
    EXPECT_FALSE(editor.session.unsavedChanges());

    // Painted further and saved under the same name: only the second sprite is there.
    paint({{1, 2, 3}, {4, 5, 6}});
    EXPECT_TRUE(editor.session.unsavedChanges());
    const std::string second = exported();
    ASSERT_NE(first, second);
    EXPECT_EQ(quickSave("sprite.bas\r"), ResumeAt::GridPass);
    EXPECT_EQ(fileBytes("sprite.bas"), second);

    // Under a new name the earlier file stays as it was.
    paint({{9, 9, 9}, {9, 9, 9}});
    EXPECT_EQ(quickSave("other.bas\r"), ResumeAt::GridPass);
    EXPECT_EQ(fileBytes("sprite.bas"), second);
    EXPECT_EQ(fileBytes("other.bas"), exported());
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"other.bas", "sprite.bas"}));
}

TEST_F(SaveDialogsTest, RefusedEntryIsAskedAgainBeforeTheSave)
{
    EXPECT_EQ(quickSave("a,b\rok.bas\r"), ResumeAt::GridPass);
    EXPECT_EQ(directory.entries(), std::set<std::string>{"ok.bas"});
}

TEST_F(SaveDialogsTest, ClosingTheWindowDuringAQuestionIsIgnored)
{
    // Half-way through the answer: neither an Esc (which would empty the line) nor the
    // program's end may come of it.
    editor.device.typeText("c").requestClose();
    EXPECT_EQ(question("\r"), kNextEditPass);
    EXPECT_EQ(rowText(editor.console, 18), "Save file? (y/n/c) c");
    EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);
    EXPECT_EQ(editor.console.waitingKeys(), 0u);

    editor.device.typeText("q.b").requestClose();
    EXPECT_EQ(quickSave("as\r"), ResumeAt::GridPass);
    EXPECT_EQ(fileBytes("q.bas"), exported());
    EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);

    editor.console.setCloseAction(CloseAction::EndProgram);
    editor.device.typeText("y\rf").requestClose();
    EXPECT_EQ(question("inal.bas\r"), written("final.bas"));
    EXPECT_EQ(fileBytes("final.bas"), exported());
}

// Holds a file open and locked, as another save of it under way would.
class LockedFile {
public:
    explicit LockedFile(const char* name)
        : m_directory(std::move(*host::Directory::open(".")))
        , m_opened(std::move(*m_directory.openForWriting(name)))
    {
    }

private:
    host::Directory m_directory;
    host::OpenedName m_opened;
};

// Every way the writer can fail: the message stands on row 19, the sprite is kept, an
// existing file of that name is untouched, and a save under a good name works next.
TEST_F(SaveDialogsTest, FailedQuickSaveKeepsTheSpriteAndShowsTheMessage)
{
    std::filesystem::create_directory("folder");
    test::writeBytes("locked.bas", "old content\r\n");
    const LockedFile lock("locked.bas");

    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"missing/x.bas", "Path not found"},  {"a*b", "Bad file name"},
        {"my:file", "Bad file name"},         {"lpt1:", "Device unavailable"},
        {"folder", "Path/File access error"}, {"locked.bas", "Permission denied"},
#ifndef _WIN32
        {"/dev/full", "Disk full"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paint({{static_cast<int>(&c - cases), 0, 12}, {255, 40, 7}}); // a change that no save has written
        const std::vector<float> before = cells();
        EXPECT_EQ(quickSave(std::string(c.name) + "\r"), ResumeAt::GridPass);
        EXPECT_EQ(rowText(editor.console, 19), c.message);
        EXPECT_TRUE(editor.session.unsavedChanges());
        EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(test::fileBytes("locked.bas"), "old content\r\n");
        EXPECT_EQ(directory.entries(), (std::set<std::string>{"folder", "locked.bas"}));

        // The next save works, and the message goes when it starts.
        EXPECT_EQ(quickSave("good.bas\r"), ResumeAt::GridPass);
        EXPECT_EQ(rowText(editor.console, 19), "");
        EXPECT_EQ(fileBytes("good.bas"), exported());
        std::filesystem::remove("good.bas");
    }
}

#ifndef _WIN32
// A failure in the middle of writing a file that already exists: the process may not
// grow a file beyond a few bytes, so writing out the new content fails.
TEST_F(SaveDialogsTest, POSIX_ONLY_FailureWhileWritingLeavesTheOldFileWhole)
{
    test::writeBytes("sprite.bas", "the earlier save\r\n");
    struct SizeLimit {
        rlimit previous{};
        void (*previousHandler)(int) = nullptr;
        SizeLimit()
        {
            getrlimit(RLIMIT_FSIZE, &previous);
            previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = previous;
            small.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        ~SizeLimit()
        {
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, previousHandler);
        }
    };

    {
        const SizeLimit limit;
        EXPECT_EQ(quickSave("sprite.bas\r"), ResumeAt::GridPass);
    }
    EXPECT_EQ(rowText(editor.console, 19), "Disk full");
    EXPECT_EQ(fileBytes("sprite.bas"), "the earlier save\r\n");
    EXPECT_EQ(directory.entries(), std::set<std::string>{"sprite.bas"});

    EXPECT_EQ(quickSave("sprite.bas\r"), ResumeAt::GridPass);
    EXPECT_EQ(fileBytes("sprite.bas"), exported());
}
#endif

TEST_F(SaveDialogsTest, FailedFinalSaveAsksForTheNameAgain)
{
    EXPECT_EQ(question("y\rmissing/x.bas\rgood.bas\r"), written("good.bas"));

    EXPECT_EQ(rowText(editor.console, 1), "Enter filename, or <none> to abort:");
    EXPECT_EQ(rowText(editor.console, 2), "missing/x.bas");
    EXPECT_EQ(rowText(editor.console, 3), "Path not found");
    EXPECT_EQ(rowText(editor.console, 4), "good.bas");
    EXPECT_EQ(fileBytes("good.bas"), exported());
}

TEST_F(SaveDialogsTest, RepeatedFailuresKeepTheSameLayoutAndAnEmptyNameStillAborts)
{
    EXPECT_EQ(question("y\rmissing/x.bas\ra*b\r\r"), kEndWithoutSaving);

    EXPECT_EQ(rowText(editor.console, 1), "Enter filename, or <none> to abort:");
    EXPECT_EQ(rowText(editor.console, 2), "a*b");
    EXPECT_EQ(rowText(editor.console, 3), "Bad file name");
    EXPECT_EQ(rowText(editor.console, 4), "");
    EXPECT_EQ(rowText(editor.console, 5), "Save aborted!");
    EXPECT_TRUE(directory.entries().empty());
}

} // namespace
} // namespace sprite
