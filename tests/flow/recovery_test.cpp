// The ends of a run that the user did not choose keep the sprite's unsaved changes in a
// recovery file; the deliberate ends keep nothing.

#include "console/console.h"
#include "console/scripted_device.h"
#include "export/export_writer.h"
#include "flow/run_sequence.h"
#include "flow/sprite_files.h"
#include "support/child_process.h"
#include "support/environment.h"
#include "support/exported_text.h"
#include "support/recovery_name.h"
#include "support/screen_text.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace sprite {
namespace {

namespace fs = std::filesystem;
using test::exportedThreeByTwo;
using test::fileBytes;
using test::rowText;

// The recovery files in a directory.
std::set<std::string> recoveryFiles(const fs::path& directory)
{
    std::set<std::string> names;
    if (!fs::exists(directory))
        return names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (test::isRecoveryFileName(name))
            names.insert(name);
    }
    return names;
}

class RecoveryTest : public ::testing::Test {
protected:
    test::TemporaryDirectory directory;
    ScriptedDevice device;
    Console console{device};

    void keys(std::initializer_list<KeyString> typed)
    {
        for (const KeyString& key : typed)
            device.type(key);
    }
    // Mode menu "1", a key for the title screen, a 3 x 2 grid, and the top row painted
    // 5, 0, 12, leaving the cursor at (3, 1) with colour 12.
    void startAndPaint()
    {
        keys({"1", "x", keys::kRight, "\r"});
        device.typeText("]]]]] ");
        keys({keys::kRight, keys::kRight});
        device.typeText("}[[[ ");
    }
    std::optional<int> run() { return test::runUntilItWaits(console); }
    // The one recovery file in the working directory, or "" when there is not exactly one.
    std::string recovered()
    {
        const auto names = recoveryFiles(directory.path());
        EXPECT_EQ(names.size(), 1u);
        return names.size() == 1 ? fileBytes(directory.path() / *names.begin()) : "";
    }
};

const std::string kPainted = exportedThreeByTwo("DATA 0 , 0 , 0 ");

TEST_F(RecoveryTest, EndsFromOutsideKeepTheUnsavedSprite)
{
    struct Case {
        const char* what;
        std::vector<KeyString> before; // typed after the painting
        HostEnd end;
        int status;
    };
    const Case cases[] = {
        {"a hang-up while editing", {}, HostEnd::HangUp, 129},
        {"a request to terminate while editing", {}, HostEnd::Terminate, 143},
        {"the display lost while editing", {}, HostEnd::DisplayLost, 1},
        {"a hang-up at the save question", {keys::kEsc}, HostEnd::HangUp, 129},
        {"a request to terminate at the save question", {keys::kEsc}, HostEnd::Terminate, 143},
        {"an interrupt at the quick save's name entry", {"s", "a"}, HostEnd::Interrupt, 130},
        {"an interrupt at the final save's name entry", {keys::kEsc, "y", "\r"}, HostEnd::Interrupt, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TemporaryDirectory each;
        ScriptedDevice caseDevice;
        Console caseConsole(caseDevice);
        for (const KeyString& key : std::vector<KeyString>{"1", "x", keys::kRight, "\r", "]", " "})
            caseDevice.type(key);
        for (const KeyString& key : c.before)
            caseDevice.type(key);
        caseDevice.hostEnds(c.end);
        EXPECT_EQ(test::runUntilItWaits(caseConsole), c.status);
        const auto names = recoveryFiles(each.path());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(each.entries(), names);
        EXPECT_EQ(fileBytes(each.path() / *names.begin()).substr(0, 54),
                  "SCREEN 13 '320/200/256 graphics mode.\r\nDATA 1 , 0 , 0 ");
    }
}

// An interrupt is Ctrl+C in the terminal: while editing it asks the save question, like
// the window's close button, and only ends the run while a question is on the screen.
TEST_F(RecoveryTest, AnInterruptWhileEditingAsksTheQuestion)
{
    startAndPaint();
    device.hostEnds(HostEnd::Interrupt);
    device.typeText("c\r"); // the question is cancelled: editing goes on
    keys({keys::kEsc});
    device.typeText("y\rdone.bas\rx");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(fileBytes("done.bas"), kPainted);
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"done.bas"}));
}

TEST_F(RecoveryTest, TheBreakKeepsItsScreenAndTheSprite)
{
    startAndPaint();
    keys({"s", "a", keys::character(keys::CtrlC)});
    keys({"k"}); // the break stop's key
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(recovered(), kPainted);
    EXPECT_EQ(rowText(console, 18), "Filename: a*Break*");
    EXPECT_EQ(rowText(console, 19), "Hit any key to return to system");
}

TEST_F(RecoveryTest, NothingIsKeptWithoutUnsavedChanges)
{
    struct Case {
        const char* what;
        std::vector<KeyString> typed;
    };
    const Case cases[] = {
        {"nothing painted", {"1", "x", "\r"}},
        {"painted with the colour the cell had", {"1", "x", "\r", " "}},
        {"painted, then saved", {"1", "x", "\r", "]", " ", "s", "a", ".", "b", "a", "s", "\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TemporaryDirectory each;
        ScriptedDevice caseDevice;
        Console caseConsole(caseDevice);
        for (const KeyString& key : c.typed)
            caseDevice.type(key);
        caseDevice.hostEnds(HostEnd::HangUp);
        EXPECT_EQ(runSpriteEditor(caseConsole), 129);
        EXPECT_TRUE(recoveryFiles(each.path()).empty());
    }
}

// An opened file's cells are in that file already: only what is painted over them is
// unsaved.
TEST_F(RecoveryTest, AnOpenedFileIsKeptOnlyWhenChanged)
{
    Sprite cells = Sprite::create(3, 2);
    cells.setCell(2, 2, 40);
    test::writeBytes("opened.bas", ExportWriter(ScreenMode::Screen13, cells).text());
    const OpenResult loaded = loadSpriteFile("opened.bas", FileKind::Basic);
    ASSERT_EQ(loaded.refusal, "");
    for (const bool painted : {false, true}) {
        SCOPED_TRACE(painted);
        test::TemporaryDirectory each;
        ScriptedDevice caseDevice;
        Console caseConsole(caseDevice);
        if (painted)
            caseDevice.typeText("] ");
        caseDevice.hostEnds(HostEnd::HangUp);
        EXPECT_EQ(runSpriteEditor(caseConsole, loaded.opened), 129);
        EXPECT_EQ(recoveryFiles(each.path()).size(), painted ? 1u : 0u);
    }
}

TEST_F(RecoveryTest, ChangesAfterASaveAreKept)
{
    startAndPaint();
    device.typeText("sfirst.bas\r");
    keys({keys::kDown});
    device.typeText(" ");
    device.hostEnds(HostEnd::Terminate);
    EXPECT_EQ(run(), 143);
    EXPECT_EQ(fileBytes("first.bas"), kPainted);
    EXPECT_EQ(recovered(), exportedThreeByTwo("DATA 0 , 0 , 12 "));
}

// A set's recovery file holds the whole set and opens as it: a copy made, a sprite
// renamed and one moved are changes as much as a paint is.
TEST_F(RecoveryTest, ASetIsKeptWholeAndItsRecoveryFileOpensAsTheSet)
{
    startAndPaint();
    keys({keys::kCopySprite, keys::kRenameSprite});
    device.typeText("walk\r");
    keys({keys::kMoveSpriteEarlier});
    device.hostEnds(HostEnd::HangUp);
    EXPECT_EQ(run(), 129);
    const auto names = recoveryFiles(directory.path());
    ASSERT_EQ(names.size(), 1u);
    const OpenResult reopened = loadSpriteFile((directory.path() / *names.begin()).string(), FileKind::Basic);
    ASSERT_EQ(reopened.refusal, "");
    const SpriteSet set = setInMode(reopened.opened, ScreenMode::Screen13);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].name, "walk");
    EXPECT_EQ(set[1].name, "pic");
    EXPECT_EQ(set[0].sprite, set[1].sprite);
    EXPECT_EQ(set[1].sprite.cell(3, 1), 12.0f);
}

// Where the start directory takes no new file, the recovery file goes to the state
// directory. Permissions only stop an ordinary user, so the run is one.
TEST_F(RecoveryTest, POSIX_ONLY_AStartDirectoryThatTakesNoFileSendsItToTheStateDirectory)
{
    const fs::path state = directory.path() / "state";
    fs::create_directory(state);
    fs::create_directory(directory.path() / "shut");
    fs::permissions(directory.path(), fs::perms(0755));
    fs::permissions(directory.path() / "shut", fs::perms(0555));
    EXPECT_TRUE(test::asOrdinaryUser(state, [&] {
        fs::current_path(directory.path() / "shut");
        test::setEnvironment("XDG_STATE_HOME", state.string());
        ScriptedDevice childDevice;
        Console childConsole(childDevice);
        for (const KeyString& key : std::vector<KeyString>{"1", "x", keys::kRight, "\r", "]", " "})
            childDevice.type(key);
        childDevice.hostEnds(HostEnd::HangUp);
        EXPECT_EQ(runSpriteEditor(childConsole), 129);
    }));
    EXPECT_TRUE(fs::is_empty(directory.path() / "shut"));
    const auto names = recoveryFiles(state / "sprite-editor");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(fs::status(state / "sprite-editor").permissions(), fs::perms(0700));
    EXPECT_EQ(fileBytes(state / "sprite-editor" / *names.begin()).substr(0, 54),
              "SCREEN 13 '320/200/256 graphics mode.\r\nDATA 1 , 0 , 0 ");
    fs::permissions(directory.path() / "shut", fs::perms(0755));
}

// Where neither the start directory nor the state folder takes a file, the sprite goes
// to a folder of its own in the system's temporary folder; where that takes none
// either, its text goes to standard error between two marker lines. Each place tried is
// named with its reason. Permissions only stop an ordinary user, so the run is one.
TEST_F(RecoveryTest, POSIX_ONLY_WhereNoUsualPlaceTakesAFileTheSpriteStillGoesSomewhere)
{
    const fs::path root = directory.path();
    fs::permissions(root, fs::perms(0755));
    const struct {
        const char* what;
        bool stateUnset;
        const char* tmp;
        bool toTerminal;
    } cases[] = {
        {"the state folder shut", false, "tmp", false},
        {"no state folder at all", true, "tmp", false},
        {"every folder shut", false, "shut-tmp", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path errors = root / "errors.txt";
        fs::remove(errors);
        EXPECT_TRUE(test::asOrdinaryUser(root, [&] {
            // Made by the user, so that they are the user's to open and shut.
            for (const char* name : {"shut", "state", "tmp", "shut-tmp"}) {
                fs::create_directories(root / name);
                fs::permissions(root / name, fs::perms(0755));
            }
            for (const char* shut : {"shut", "state", "shut-tmp"})
                fs::permissions(root / shut, fs::perms(0555));
            fs::current_path(root / "shut");
            if (c.stateUnset) {
                test::unsetEnvironment("XDG_STATE_HOME");
                test::unsetEnvironment("HOME");
            } else {
                test::setEnvironment("XDG_STATE_HOME", (root / "state").string());
            }
            test::setEnvironment("TMPDIR", (root / c.tmp).string());
            std::FILE* captured = std::freopen(errors.string().c_str(), "w", stderr);
            ASSERT_NE(captured, nullptr);
            ScriptedDevice childDevice;
            Console childConsole(childDevice);
            for (const KeyString& key : std::vector<KeyString>{"1", "x", keys::kRight, "\r", "]", " "})
                childDevice.type(key);
            childDevice.hostEnds(HostEnd::Terminate);
            EXPECT_EQ(runSpriteEditor(childConsole), 143);
            std::fflush(stderr);
        }));
        const std::string said = fileBytes(errors);
        const std::string start = "SCREEN 13 '320/200/256 graphics mode.\r\nDATA 1 , 0 , 0 ";
        EXPECT_NE(said.find("no recovery file in " + (root / "shut").string() + ": Permission denied\n"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(c.stateUnset ? "no recovery file in the state folder: neither XDG_STATE_HOME nor HOME "
                                           "names one\n"
                                         : "no recovery file in " + (root / "state" / "sprite-editor").string() +
                                               ": Permission denied\n"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(fs::is_empty(root / "shut"));
        if (c.toTerminal) {
            EXPECT_NE(said.find("no recovery file in " + (root / "shut-tmp").string() + ": Permission denied\n"),
                      std::string::npos)
                << said;
            const std::size_t begin = said.find("-----BEGIN sprite-recovered-");
            const std::size_t end = said.find("-----END sprite-recovered-");
            ASSERT_NE(begin, std::string::npos) << said;
            ASSERT_NE(end, std::string::npos) << said;
            const std::string text = said.substr(said.find('\n', begin) + 1);
            EXPECT_EQ(text.substr(0, start.size()), start);
            EXPECT_TRUE(text.find("\r\n-----END sprite-recovered-") != std::string::npos);
            continue;
        }
        std::vector<fs::path> made;
        for (const auto& entry : fs::directory_iterator(root / "tmp"))
            made.push_back(entry.path());
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].filename().string().substr(0, 14), "sprite-editor-");
        EXPECT_EQ(fs::status(made[0]).permissions(), fs::perms(0700));
        const auto names = recoveryFiles(made[0]);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(fileBytes(made[0] / *names.begin()).substr(0, start.size()), start);
        EXPECT_NE(said.find("they are in " + (made[0] / *names.begin()).string() + "\n"), std::string::npos) << said;
        fs::remove_all(made[0]);
    }
    for (const char* shut : {"shut", "state", "shut-tmp"})
        fs::permissions(root / shut, fs::perms(0755));
}

} // namespace
} // namespace sprite
