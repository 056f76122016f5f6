// Whole runs of the program on the scripted device, from the mode menu to each of its
// ends, with the files they leave behind.

#include "console/console.h"
#include "console/scripted_device.h"
#include "flow/run_sequence.h"
#include "support/exported_text.h"
#include "support/screen_text.h"
#include "support/temporary_directory.h"

#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sprite {
namespace {

using test::exportedThreeByTwo;
using test::fileBytes;
using test::rowText;

using keys::kDown;
using keys::kEsc;
using keys::kLeft;
using keys::kRight;
using keys::kUp;

class SaveProgramTest : public ::testing::Test {
protected:
    test::TemporaryDirectory directory;
    ScriptedDevice device;
    Console console{device};

    ScriptedDevice& keys(std::initializer_list<KeyString> typed)
    {
        for (const KeyString& key : typed)
            device.type(key);
        return device;
    }
    void repeat(const KeyString& key, int times)
    {
        for (int i = 0; i < times; ++i)
            device.type(key);
    }

    // Mode menu "1", a key for the title screen, and a 3 x 2 grid.
    void startThreeByTwo() { keys({"1", "x", kRight, "\r"}); }

    // From colour 0 at cell (1, 1): the top row 5, 0, 12, leaving the cursor at (3, 1)
    // with colour 12.
    void paintTopRow()
    {
        repeat("]", 5);
        keys({" ", kRight, kRight, "}", "[", "[", "[", " "});
    }

    // From colour 12 at cell (3, 1): the bottom row 255, 40, 7.
    void paintBottomRow()
    {
        keys({kDown});
        repeat("[", 5);
        keys({" ", kLeft});
        repeat("}", 3);
        repeat("]", 3);
        keys({" ", kLeft});
        repeat("}", 22); // far past 255: the clamps bring it back
        keys({" "});
    }

    // Runs the whole program: its exit status, or nothing if it waited after the script.
    std::optional<int> run() { return test::runUntilItWaits(console); }
};

TEST_F(SaveProgramTest, QuickSaveThenFinalSaveWriteBothFilesAndEndAtTheFinalScreen)
{
    startThreeByTwo();
    paintTopRow();
    keys({"s"}).typeText("quick.bas\r");
    paintBottomRow();
    keys({kEsc}).typeText("y\rfinal.bas\r");
    keys({"x"}); // the final screen's key

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(device.scriptDone());

    EXPECT_EQ(fileBytes("quick.bas"), exportedThreeByTwo("DATA 0 , 0 , 0 "));
    const std::string final = fileBytes("final.bas");
    EXPECT_EQ(final, exportedThreeByTwo("DATA 255 , 40 , 7 "));
    EXPECT_EQ(final.size(), 552u);
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"final.bas", "quick.bas"}));

    EXPECT_EQ(rowText(console, 1), "Enter filename, or <none> to abort:");
    EXPECT_EQ(rowText(console, 2), "final.bas");
    EXPECT_EQ(rowText(console, 4), "final.bas saved to:");
    EXPECT_EQ(rowText(console, 5), directory.path().string());
}

TEST_F(SaveProgramTest, AnswerNEndsWithoutAFile)
{
    startThreeByTwo();
    paintTopRow();
    keys({kEsc}).typeText("n\r");

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(device.scriptDone());
    EXPECT_TRUE(directory.entries().empty());
}

TEST_F(SaveProgramTest, CancelledQuestionAndEmptyFinalNameEndWithSaveAborted)
{
    keys({"2", "x", "\r"}); // Screen12, 2 x 2
    keys({"]", " "});
    keys({kEsc}).typeText("c\r");
    keys({kRight, " "}); // editing goes on after the cancelled question
    keys({kEsc}).typeText("Y\r\r");

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(device.scriptDone());
    EXPECT_EQ(rowText(console, 3), "Save aborted!");
    EXPECT_TRUE(directory.entries().empty());
}

TEST_F(SaveProgramTest, FailedQuickSaveKeepsEditingAndTheNextSaveHasEverything)
{
    startThreeByTwo();
    paintTopRow();
    keys({"s"}).typeText("missing/x.bas\r");
    paintBottomRow(); // editing resumed after the failure
    keys({"s"}).typeText("good.bas\r");
    keys({kEsc, kUp}); // Esc, then a wrong key in the answer
    device.typeText("\r");
    keys({kEsc}).typeText("y\rmissing/y.bas\rend.bas\r");
    keys({"x"});

    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(device.scriptDone());
    const std::string expected = exportedThreeByTwo("DATA 255 , 40 , 7 ");
    EXPECT_EQ(fileBytes("good.bas"), expected);
    EXPECT_EQ(fileBytes("end.bas"), expected);
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"end.bas", "good.bas"}));
    EXPECT_EQ(rowText(console, 3), "Path not found");
    EXPECT_EQ(rowText(console, 4), "end.bas saved to:");
}

// Only the writer's failures are caught: any other run-time error, here a command
// interpreter that cannot be started for the final screen, still ends the run through
// the error stop, after the file was written.
TEST_F(SaveProgramTest, OtherRunTimeErrorsStillEndThroughTheErrorStop)
{
    struct CommandInterpreter {
        std::optional<std::string> previous;
        CommandInterpreter()
        {
            if (const char* value = std::getenv("COMSPEC"))
                previous = value;
            test::setEnvironment("COMSPEC", "/nonexistent/command-interpreter");
        }
        ~CommandInterpreter()
        {
            if (previous)
                test::setEnvironment("COMSPEC", *previous);
            else
                test::unsetEnvironment("COMSPEC");
        }
    } const missingInterpreter;

    startThreeByTwo();
    paintTopRow();
    keys({kEsc}).typeText("y\rfinal.bas\r");
    keys({"x"}); // the error stop's key

    EXPECT_NE(run(), 0);
    EXPECT_TRUE(device.scriptDone());
    EXPECT_EQ(fileBytes("final.bas"), exportedThreeByTwo("DATA 0 , 0 , 0 "));
    EXPECT_EQ(rowText(console, 4), "final.bas saved to:");
    EXPECT_EQ(rowText(console, 5).rfind("Illegal function call in module ", 0), 0u) << rowText(console, 5);
    // The message fills more than the 40 columns of a row.
    EXPECT_EQ(rowText(console, 7), "Hit any key to return to system");
}

} // namespace
} // namespace sprite
