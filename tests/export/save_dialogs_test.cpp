#include "export/save_dialogs.h"

#include "editor/editor_fixture.h"
#include "export/export_writer.h"
#include "support/screen_text.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <optional>
#include <variant>
#include <vector>

namespace sprite {
namespace {

using test::fileBytes;
using test::rowText;

// The editor on a 3 x 2 sprite with the colours of the exported file's worked example,
// and the dialogs on top of it. The final screen is stood in for: a final save that
// wrote its file is recorded with its name and the flag it was reached with, and
// counts as the program's end with status 0, as the real run has it.
class SaveDialogsTest : public ::testing::Test {
protected:
    struct FinalScreenCall {
        std::string fileName;
        std::string quickSaveFlag;
    };

    test::TemporaryDirectory directory;
    test::EditorFixture editor;
    std::vector<FinalScreenCall> finalScreens;
    SpriteSaveDialogs dialogs{editor.console, editor.session};

    void SetUp() override
    {
        editor.start(ScreenMode::Screen13, 3, 2);
        editor.console.setCloseAction(CloseAction::PressEsc); // as the editor's loop has it
        paint({{5, 0, 12}, {255, 40, 7}});
    }

    void paint(const std::vector<std::vector<float>>& rows)
    {
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                editor.session.sprite.setCell(static_cast<float>(x + 1), static_cast<float>(y + 1), rows[y][x]);
    }

    std::string exported() const { return ExportWriter(editor.session.mode(), editor.session.sprite).text(); }

    // Runs a dialog with the typed text as its script. The program's exit status if it
    // ended, or nothing if the dialog returned, with where editing resumes in resumedAt.
    template <typename Dialog>
    std::optional<int> run(Dialog dialog, std::string_view typed, ResumeAt* resumedAt = nullptr)
    {
        editor.device.typeText(typed);
        try {
            const DialogOutcome outcome = dialog();
            if (const auto* written = std::get_if<FinalSaveWritten>(&outcome)) {
                finalScreens.push_back({written->fileName, dialogs.quickSaveFlag()});
                return 0;
            }
            if (resumedAt)
                *resumedAt = std::get<ResumeAt>(outcome);
        } catch (const ProgramEnd& end) {
            return end.exitStatus;
        }
        EXPECT_TRUE(editor.device.scriptDone()) << "the dialog returned before the script ran out";
        return std::nullopt;
    }
    std::optional<int> question(std::string_view typed, ResumeAt* resumedAt = nullptr)
    {
        return run([this] { return dialogs.saveQuestion(); }, typed, resumedAt);
    }
    std::optional<int> quickSave(std::string_view typed, ResumeAt* resumedAt = nullptr)
    {
        return run([this] { return dialogs.quickSave(); }, typed, resumedAt);
    }

    std::vector<float> cells() const { return editor.session.sprite.cells; }
};

TEST_F(SaveDialogsTest, AnswerNEndsAtOnceWithoutSaving)
{
    for (const char* answer : {"n\r", "N\r", " n \r"}) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(question(answer), 0);
        EXPECT_TRUE(finalScreens.empty());
        EXPECT_TRUE(directory.entries().empty());
        EXPECT_TRUE(editor.device.scriptDone()) << "the program waited for something after the answer";
    }
}

TEST_F(SaveDialogsTest, OtherAnswersGoBackToEditingAsItWas)
{
    const std::vector<float> before = cells();
    const EditorState stateBefore = editor.state();
    for (const char* answer : {"c\r", "yes\r", "no\r", "\r", "   \r", "Q\r"}) {
        SCOPED_TRACE(answer);
        editor.console.setCloseAction(CloseAction::PressEsc);
        ResumeAt where = ResumeAt::GridPass;
        EXPECT_EQ(question(answer, &where), std::nullopt);
        EXPECT_EQ(where, ResumeAt::NextEditPass);
        EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);
        EXPECT_TRUE(dialogs.quickSaveFlag().empty());
        EXPECT_EQ(rowText(editor.console, 18).rfind("Save file? (y/n/c)", 0), 0u);
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(editor.state().cursorCellX, stateBefore.cursorCellX);
        EXPECT_EQ(editor.state().currentColour, stateBefore.currentColour);
        EXPECT_TRUE(directory.entries().empty());
    }
    EXPECT_EQ(dialogs.fileName(), "Q");
}

TEST_F(SaveDialogsTest, AnswerYWritesTheFileAndEndsAtTheFinalScreen)
{
    for (const char* answer : {"y\r", " Y \r"}) {
        SCOPED_TRACE(answer);
        finalScreens.clear();
        EXPECT_EQ(question(std::string(answer) + "pic1.bas\r"), 0);

        EXPECT_EQ(rowText(editor.console, 1), "Enter filename, or <none> to abort:");
        EXPECT_EQ(rowText(editor.console, 2), "pic1.bas");
        ASSERT_EQ(finalScreens.size(), 1u);
        EXPECT_EQ(finalScreens[0].fileName, "pic1.bas");
        EXPECT_EQ(finalScreens[0].quickSaveFlag, "");
        EXPECT_EQ(fileBytes("pic1.bas"), exported());
        EXPECT_EQ(directory.entries(), std::set<std::string>{"pic1.bas"});
    }
}

TEST_F(SaveDialogsTest, EmptyNameAbortsTheFinalSave)
{
    EXPECT_EQ(question("y\r  \r"), 0);
    EXPECT_EQ(rowText(editor.console, 3), "Save aborted!");
    EXPECT_TRUE(finalScreens.empty());
    EXPECT_TRUE(directory.entries().empty());
    EXPECT_TRUE(editor.device.scriptDone()) << "the abort waited for a key";
}

TEST_F(SaveDialogsTest, QuickSaveWithoutANameWritesNothing)
{
    ResumeAt where = ResumeAt::NextEditPass;
    EXPECT_EQ(quickSave("\r", &where), std::nullopt);
    EXPECT_EQ(where, ResumeAt::GridPass);
    EXPECT_EQ(rowText(editor.console, 18), "Filename:");
    EXPECT_TRUE(dialogs.quickSaveFlag().empty());
    EXPECT_TRUE(directory.entries().empty());

    // A final save afterwards still ends at the final screen.
    EXPECT_EQ(question("y\rlater.bas\r"), 0);
    ASSERT_EQ(finalScreens.size(), 1u);
    EXPECT_EQ(fileBytes("later.bas"), exported());
}

TEST_F(SaveDialogsTest, QuickSaveWritesAndReplacesAndGoesBackToTheGrid)
{
    ResumeAt where = ResumeAt::NextEditPass;
    EXPECT_EQ(quickSave("sprite.bas\r", &where), std::nullopt);
    EXPECT_EQ(where, ResumeAt::GridPass);
    EXPECT_EQ(rowText(editor.console, 18), "Filename: sprite.bas");
    EXPECT_TRUE(dialogs.quickSaveFlag().empty());
    EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);
    const std::string first = exported();
    EXPECT_EQ(fileBytes("sprite.bas"), first);

    // Painted further and saved under the same name: only the second sprite is there.
    paint({{1, 2, 3}, {4, 5, 6}});
    const std::string second = exported();
    ASSERT_NE(first, second);
    EXPECT_EQ(quickSave("sprite.bas\r"), std::nullopt);
    EXPECT_EQ(fileBytes("sprite.bas"), second);

    // Under a new name the earlier file stays as it was.
    paint({{9, 9, 9}, {9, 9, 9}});
    EXPECT_EQ(quickSave("other.bas\r"), std::nullopt);
    EXPECT_EQ(fileBytes("sprite.bas"), second);
    EXPECT_EQ(fileBytes("other.bas"), exported());
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"other.bas", "sprite.bas"}));
    EXPECT_TRUE(finalScreens.empty());
}

TEST_F(SaveDialogsTest, RefusedEntryIsAskedAgainBeforeTheSave)
{
    EXPECT_EQ(quickSave("a,b\rok.bas\r"), std::nullopt);
    EXPECT_EQ(directory.entries(), std::set<std::string>{"ok.bas"});
    EXPECT_TRUE(dialogs.quickSaveFlag().empty());
}

TEST_F(SaveDialogsTest, ClosingTheWindowDuringAQuestionIsIgnored)
{
    // Half-way through the answer: neither an Esc (which would empty the line) nor the
    // program's end may come of it.
    editor.device.typeText("c").requestClose();
    ResumeAt where = ResumeAt::GridPass;
    EXPECT_EQ(question("\r", &where), std::nullopt);
    EXPECT_EQ(where, ResumeAt::NextEditPass);
    EXPECT_EQ(dialogs.fileName(), "c");
    EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);
    EXPECT_EQ(editor.console.waitingKeys(), 0u);

    editor.device.typeText("q.b").requestClose();
    EXPECT_EQ(quickSave("as\r"), std::nullopt);
    EXPECT_EQ(fileBytes("q.bas"), exported());
    EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);

    editor.console.setCloseAction(CloseAction::EndProgram);
    editor.device.typeText("y\rf").requestClose();
    EXPECT_EQ(question("inal.bas\r"), 0);
    EXPECT_EQ(finalScreens.size(), 1u);
    EXPECT_EQ(fileBytes("final.bas"), exported());
}

// Holds an exclusive lock on a file, as another program writing it would.
class LockedFile {
public:
    explicit LockedFile(const char* name)
        : m_fd(::open(name, O_RDONLY))
    {
        ::flock(m_fd, LOCK_EX);
    }
    ~LockedFile() { ::close(m_fd); }

private:
    int m_fd;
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
        {"/dev/full", "Disk full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> before = cells();
        ResumeAt where = ResumeAt::NextEditPass;
        EXPECT_EQ(quickSave(std::string(c.name) + "\r", &where), std::nullopt);
        EXPECT_EQ(where, ResumeAt::GridPass);
        EXPECT_EQ(rowText(editor.console, 19), c.message);
        EXPECT_TRUE(dialogs.quickSaveFlag().empty());
        EXPECT_EQ(editor.console.closeAction(), CloseAction::PressEsc);
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(test::fileBytes("locked.bas"), "old content\r\n");
        EXPECT_EQ(directory.entries(), (std::set<std::string>{"folder", "locked.bas"}));

        // Channel 1 is free again and the message goes when the next save starts.
        EXPECT_EQ(quickSave("good.bas\r"), std::nullopt);
        EXPECT_EQ(rowText(editor.console, 19), "");
        EXPECT_EQ(fileBytes("good.bas"), exported());
        std::filesystem::remove("good.bas");
    }
}

// A failure in the middle of writing a file that already exists: the process may not
// grow a file beyond a few bytes, so writing out the new content fails.
TEST_F(SaveDialogsTest, FailureWhileWritingLeavesTheOldFileWhole)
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

    ResumeAt where = ResumeAt::NextEditPass;
    std::optional<int> ended;
    {
        const SizeLimit limit;
        ended = quickSave("sprite.bas\r", &where);
    }
    EXPECT_EQ(ended, std::nullopt);
    EXPECT_EQ(where, ResumeAt::GridPass);
    EXPECT_EQ(rowText(editor.console, 19), "Disk full");
    EXPECT_EQ(fileBytes("sprite.bas"), "the earlier save\r\n");
    EXPECT_EQ(directory.entries(), std::set<std::string>{"sprite.bas"});

    EXPECT_EQ(quickSave("sprite.bas\r"), std::nullopt);
    EXPECT_EQ(fileBytes("sprite.bas"), exported());
}

TEST_F(SaveDialogsTest, FailedFinalSaveAsksForTheNameAgain)
{
    EXPECT_EQ(question("y\rmissing/x.bas\rgood.bas\r"), 0);

    EXPECT_EQ(rowText(editor.console, 1), "Enter filename, or <none> to abort:");
    EXPECT_EQ(rowText(editor.console, 2), "missing/x.bas");
    EXPECT_EQ(rowText(editor.console, 3), "Path not found");
    EXPECT_EQ(rowText(editor.console, 4), "good.bas");
    ASSERT_EQ(finalScreens.size(), 1u);
    EXPECT_EQ(finalScreens[0].fileName, "good.bas");
    EXPECT_EQ(fileBytes("good.bas"), exported());
}

TEST_F(SaveDialogsTest, RepeatedFailuresKeepTheSameLayoutAndAnEmptyNameStillAborts)
{
    EXPECT_EQ(question("y\rmissing/x.bas\ra*b\r\r"), 0);

    EXPECT_EQ(rowText(editor.console, 1), "Enter filename, or <none> to abort:");
    EXPECT_EQ(rowText(editor.console, 2), "a*b");
    EXPECT_EQ(rowText(editor.console, 3), "Bad file name");
    EXPECT_EQ(rowText(editor.console, 4), "");
    EXPECT_EQ(rowText(editor.console, 5), "Save aborted!");
    EXPECT_TRUE(finalScreens.empty());
    EXPECT_TRUE(directory.entries().empty());
}

} // namespace
} // namespace sprite
