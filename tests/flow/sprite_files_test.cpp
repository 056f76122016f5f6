#include "export/export_writer.h"
#include "export/png_picture.h"
#include "flow/sprite_files.h"
#include "support/child_process.h"
#include "support/exported_text.h"
#include "support/sprite_rows.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <sstream>
#include <string>

namespace sprite {
namespace {

using test::fileBytes;
using test::TemporaryDirectory;
using test::writeBytes;

const std::string kSaved = test::exportedThreeByTwo("DATA 255 , 40 , 7 ");

struct Outcome {
    int status;
    std::string errors;
};

Outcome converted(Conversion conversion)
{
    std::ostringstream errors;
    const int status = runConversion(conversion, errors);
    return {status, errors.str()};
}

Conversion conversion(std::string in, FileKind inKind, std::string out, FileKind outKind,
                      ScreenMode mode = ScreenMode::Screen13, int scale = 1)
{
    Conversion c;
    c.ins = {{std::move(in), inKind}};
    c.out = {std::move(out), outKind};
    // The command line gives a mode only with a picture among the INs.
    if (inKind == FileKind::Png)
        c.pictures.mode = mode;
    c.pictures.scale = scale;
    return c;
}

TEST(Conversion, BasicToPictureAndBackGivesTheSavedBytes)
{
    TemporaryDirectory directory;
    writeBytes("sprite.bas", kSaved);
    EXPECT_EQ(converted(conversion("sprite.bas", FileKind::Basic, "sprite.png", FileKind::Png, ScreenMode::Screen13, 5))
                  .status,
              0);
    const std::string picture = fileBytes("sprite.png");
    const PictureResult read = readPng(picture, 5);
    ASSERT_TRUE(std::holds_alternative<Picture>(read));
    EXPECT_EQ(std::get<Picture>(read).widthPx, 15);
    EXPECT_EQ(std::get<Picture>(read).heightPx, 10);

    const Outcome back =
        converted(conversion("sprite.png", FileKind::Png, "again.bas", FileKind::Basic, ScreenMode::Screen13, 5));
    EXPECT_EQ(back.status, 0) << back.errors;
    EXPECT_EQ(fileBytes("again.bas"), kSaved);
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"again.bas", "sprite.bas", "sprite.png"}));
}

TEST(OpenedFile, APictureSavedWithAScaleOpensWithTheSameScale)
{
    TemporaryDirectory directory;
    writeBytes("sprite.bas", kSaved);
    ASSERT_EQ(
        converted(conversion("sprite.bas", FileKind::Basic, "big.png", FileKind::Png, ScreenMode::Screen13, 8)).status,
        0);
    const OpenResult loaded = loadSpriteFile("big.png", FileKind::Png, 8);
    ASSERT_EQ(loaded.refusal, "");
    EXPECT_EQ(ExportWriter(ScreenMode::Screen13, setInMode(loaded.opened, ScreenMode::Screen13)).text(), kSaved);
}

TEST(Conversion, APictureTakesTheModeItIsGiven)
{
    TemporaryDirectory directory;
    Sprite sprite = Sprite::create(2, 2);
    sprite.setCell(1, 1, 40); // bright red (255, 0, 0): 4 in the 16 colours of Screen12
    sprite.setCell(2, 2, 15);
    writeBytes("red.png", writePng(ScreenMode::Screen13, sprite));
    ASSERT_EQ(converted(conversion("red.png", FileKind::Png, "red.bas", FileKind::Basic, ScreenMode::Screen12)).status,
              0);
    Sprite expected = Sprite::create(2, 2);
    expected.setCell(1, 1, 4);
    expected.setCell(2, 2, 15);
    EXPECT_EQ(fileBytes("red.bas"), ExportWriter(ScreenMode::Screen12, expected).text());
}

// The array keeps its name, which names the sprite now.
TEST(Conversion, BasicToBasicRewritesAHandEditedFileInTheProgramsForm)
{
    TemporaryDirectory directory;
    writeBytes("edited.bas", "screen 13\n' the sword\ndata 5,0,12\ndata 255,40,7\ndim sword(3,2)\n");
    const Outcome outcome = converted(conversion("edited.bas", FileKind::Basic, "edited.bas", FileKind::Basic));
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    const SpriteSet sword{{"sword", test::spriteOf({{5, 0, 12}, {255, 40, 7}})}};
    EXPECT_EQ(fileBytes("edited.bas"), ExportWriter(ScreenMode::Screen13, sword).text());
}

TEST(Conversion, ARefusedOrUnreadableInputWritesNothing)
{
    TemporaryDirectory directory;
    writeBytes("short.bas", test::exportedThreeByTwo("DATA 255 , 40"));
    writeBytes("text.png", kSaved);
    writeBytes("large.bas", kSaved + std::string(kMaxSpriteFileBytes + 1 - kSaved.size(), '\n'));
    writeBytes("largest.bas", kSaved + std::string(kMaxSpriteFileBytes - kSaved.size(), '\n'));
    std::filesystem::create_directory("folder.bas");
    // Something that is no file: a pipe with no writer, which would hold a plain open for
    // ever, or a device.
#ifdef _WIN32
    const char* device = "nul.bas";
    const std::set<std::string> made{"folder.bas", "large.bas", "largest.bas", "out.png", "short.bas", "text.png"};
#else
    const char* device = "pipe.bas";
    ASSERT_EQ(::mkfifo(device, 0600), 0);
    const std::set<std::string> made{"folder.bas", "large.bas", "largest.bas", "out.png",
                                     "pipe.bas",   "short.bas", "text.png"};
#endif
    writeBytes("out.png", "the old picture");

    // The reader's own words for a file over its bound.
    const std::string tooLarge =
        std::get<FileRefusal>(readExportedFile(std::string(kMaxSpriteFileBytes + 1, '\n'))).reason;
    const struct {
        std::string in;
        FileKind kind;
        std::string errors;
    } cases[] = {
        {"short.bas", FileKind::Basic, "sprite-editor: short.bas:3: the DATA hold 5 values; a 3 x 2 sprite needs 6\n"},
        {"text.png", FileKind::Png, "sprite-editor: text.png: not a PNG picture\n"},
        {"large.bas", FileKind::Basic, "sprite-editor: large.bas: " + tooLarge + "\n"},
        {"missing.bas", FileKind::Basic, "sprite-editor: missing.bas: cannot be read: No such file or directory\n"},
        {"folder.bas", FileKind::Basic, "sprite-editor: folder.bas: cannot be read: Is a directory\n"},
        {device, FileKind::Basic, "sprite-editor: " + std::string(device) + ": cannot be read: not a regular file\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = converted(conversion(c.in, c.kind, "out.png", FileKind::Png));
        EXPECT_EQ(outcome.status, 2) << c.in;
        EXPECT_EQ(outcome.errors, c.errors);
    }
    EXPECT_EQ(fileBytes("out.png"), "the old picture");
    EXPECT_EQ(directory.entries(), made);
    // A file of exactly the bound is still read.
    EXPECT_EQ(converted(conversion("largest.bas", FileKind::Basic, "out.png", FileKind::Png)).status, 0);
}

TEST(Conversion, AnOutputThatCannotBeWrittenLeavesNothingBehind)
{
    TemporaryDirectory directory;
    writeBytes("sprite.bas", kSaved);
    const Outcome outcome =
        converted(conversion("sprite.bas", FileKind::Basic, "no-such-folder/sprite.png", FileKind::Png));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors,
              "sprite-editor: no-such-folder/sprite.png: cannot be written: No such file or directory\n");
    EXPECT_EQ(directory.entries(), (std::set<std::string>{"sprite.bas"}));
}

// OUT is a name for the system, not for the editor's save dialog: whatever the system
// takes is written, and nothing else is left beside it.
TEST(Conversion, AnyNameTheSystemTakesIsWritten)
{
    TemporaryDirectory directory;
    writeBytes("sprite.bas", kSaved);
    std::filesystem::create_directory("a.b.c");
    const std::vector<std::string> names = {
        "ship.v2.png",
        "caf\xc3\xa9.png",
        "a+b.png",
        "x[1].png",
        "p,q;r=s.png",
        "a.b.c/inner.png",
        ".hidden.png",
#ifndef _WIN32
        // A backslash is an ordinary character of a POSIX name.
        "back\\slash.png",
#endif
    };
    std::set<std::string> expected{"sprite.bas", "a.b.c"};
    for (const std::string& name : names) {
        const Outcome outcome = converted(conversion("sprite.bas", FileKind::Basic, name, FileKind::Png));
        EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.errors;
        EXPECT_EQ(fileBytes(test::utf8Path(name)).substr(1, 3), "PNG") << name;
        if (name.find('/') == std::string::npos)
            expected.insert(name);
    }
    EXPECT_EQ(directory.entries(), expected);
    EXPECT_EQ(test::TemporaryDirectory::entriesOf("a.b.c"), (std::set<std::string>{"inner.png"}));
}

#ifndef _WIN32
// Runs the conversion in a child process as the user nobody, so that permissions count
// even when the tests run as root.
Outcome convertedAsNobody(const Conversion& c)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {-1, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        std::ostringstream errors;
        const int status = runConversion(c, errors);
        const std::string text = errors.str();
        if (::write(pipeFds[1], text.data(), text.size()) < 0)
            ::_exit(98);
        ::_exit(status);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(Conversion, POSIX_ONLY_AFileTheUserMayNotReadIsRefusedWithTheHostsReason)
{
    TemporaryDirectory directory;
    // The directory must let nobody in; the file must not let nobody read it.
    std::filesystem::permissions(directory.path(), std::filesystem::perms::all);
    writeBytes("private.bas", kSaved);
    ASSERT_EQ(::chmod("private.bas", 0600), 0);
    const Outcome outcome =
        convertedAsNobody(conversion(directory.path() / "private.bas", FileKind::Basic, "out.png", FileKind::Png));
    if (outcome.status == 99)
        GTEST_SKIP() << "cannot become the user nobody here";
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors, "sprite-editor: " + (directory.path() / "private.bas").string() +
                                  ": cannot be read: Permission denied\n");
}

#endif

// A read-only file stops an ordinary user on both hosts, and a directory that takes no
// new file one on POSIX; either way the message is the system's.
TEST(Conversion, AnOutputTheUserMayNotWriteIsRefusedInTheSystemsWords)
{
    TemporaryDirectory directory;
    std::filesystem::permissions(directory.path(), std::filesystem::perms::all);
    writeBytes("sprite.bas", kSaved);
    writeBytes("kept.png", "the old picture");
    std::filesystem::permissions("kept.png", std::filesystem::perms(0444));
    std::vector<std::string> outs{"kept.png"};
    std::set<std::string> entries{"kept.png", "sprite.bas"};
#ifndef _WIN32
    entries.insert("shut");
    std::filesystem::create_directory("shut");
    std::filesystem::permissions("shut", std::filesystem::perms(0555));
    outs.push_back("shut/new.png");
#endif
    EXPECT_TRUE(test::asOrdinaryUser(directory.path(), [&] {
        for (const std::string& out : outs) {
            const Outcome outcome = converted(conversion("sprite.bas", FileKind::Basic, out, FileKind::Png));
            EXPECT_EQ(outcome.status, 1) << out;
            EXPECT_EQ(outcome.errors, "sprite-editor: " + out + ": cannot be written: Permission denied\n");
        }
    }));
    EXPECT_EQ(fileBytes("kept.png"), "the old picture");
    EXPECT_EQ(directory.entries(), entries);
    if (entries.count("shut")) {
        EXPECT_TRUE(std::filesystem::is_empty("shut"));
    }
    std::filesystem::permissions("kept.png", std::filesystem::perms(0644));
}

} // namespace
} // namespace sprite
