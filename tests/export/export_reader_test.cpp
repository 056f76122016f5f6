/*
 * Checks how exported BASIC files are read back, both as one sprite and as a set. The cases start
 * from a saved 3 x 2 file and edit its text, or build a short file line by line, and give the
 * bytes to readExportedFile or readExportedSet. Either returns a variant: the sprites that were
 * read, or a refusal with a line number and a reason. The tables of good files compare cells and
 * names, while the tables of bad ones compare the refusal word for word, so rewording a message
 * means changing it here too.
 */
#include "export/export_reader.h"
#include "export/export_writer.h"
#include "support/exported_text.h"
#include "support/sprite_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sprite {

// Lets the test library print a refusal as line and reason when a comparison fails. It finds the
// function through the argument's namespace, so this must stand in the same namespace as
// FileRefusal.
void PrintTo(const FileRefusal& refusal, std::ostream* out) { *out << refusal.line << ": " << refusal.reason; }

namespace {

const std::string kSaved = test::exportedThreeByTwo("DATA 255 , 40 , 7 ");

// Replaces every occurrence of from, which must not be empty. If from does not occur, the text
// comes back unchanged and the case silently tests the plain saved file, so the pieces must match
// the exporter's spelling to the blank.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text. Otherwise a replacement that contains what it
    // replaces, such as a comment line put before "DATA 255", would be found again without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The lines of a file, each followed by a CR LF.
std::string crlfLines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// There is no expected result here because each good file must read as the same picture in the
// same mode.
struct GoodCase {
    const char* name;
    std::string bytes;
};

TEST(ExportReader, ReadsTheSavedFileAndEveryPlausibleHandEdit)
{
    // However the text is edited, the six values must come out as 5, 0, 12, 255, 40, 7. The line
    // breaks between DATA do not matter, just the order. An empty item counts as a value: "DATA 5
    // ," gives 5 and 0, and the next line then supplies 12, 255, 40, 7. A colon separates
    // statements except inside a string or after REM or an apostrophe, so a DATA behind one of
    // those adds nothing. The byte 0x1A is accepted at the very end of the file.
    const std::vector<GoodCase> cases = {
        {"as saved", kSaved},
        {"LF line ends", replaced(kSaved, "\r\n", "\n")},
        {"no last line end", kSaved.substr(0, kSaved.size() - 2)},
        {"CR line ends", replaced(kSaved, "\r\n", "\r")},
        {"lower-case keywords", replaced(replaced(replaced(kSaved, "SCREEN", "screen"), "DATA", "data"), "DIM", "Dim")},
        {"values without blanks",
         replaced(replaced(kSaved, "DATA 5 , 0 , 12 ", "DATA 5,0,12"), "DATA 255 , 40 , 7 ", "DATA255,40,7")},
        {"extra blanks and tabs",
         replaced(replaced(kSaved, "DATA 5 , 0 , 12 ", "\t DATA   5 ,\t0 ,  12   "), "SCREEN 13", "  SCREEN   13")},
        {"blank and comment lines anywhere", "\r\n' my sword\r\nREM drawn for level 2\r\n" +
                                                 replaced(kSaved, "DATA 255", "\r\n  ' bottom row\r\nDATA 255") +
                                                 "\r\n\r\n"},
        {"a trailing comment on a DATA line", replaced(kSaved, "DATA 5 , 0 , 12 ", "DATA 5 , 0 , 12 ' top row")},
        {"the array renamed", replaced(replaced(kSaved, "pic(", "sword("), "pic'", "sword'")},
        {"DIM without blanks", replaced(kSaved, "DIM pic( 3 , 2 )", "DIM pic(3,2)")},
        {"a typed, shared array", replaced(kSaved, "DIM pic( 3 , 2 )", "dim shared pic%( 3 , 2 ) as integer")},
        {"values spread over other DATA lines",
         replaced(replaced(kSaved, "DATA 5 , 0 , 12 \r\n", "DATA 5\r\nDATA 0 , 12 , 255\r\n"), "DATA 255 , 40 , 7 ",
                  "DATA 40 , 7")},
        {"numbers written as 012 and 7.0", replaced(kSaved, "DATA 5 , 0 , 12 ", "DATA 5 , 00 , 012.0")},
        {"a byte order mark", "\xEF\xBB\xBF" + kSaved},
        {"SCREEN after the DATA", "DATA 5 , 0 , 12 \r\nDATA 255 , 40 , 7 \r\nDIM pic(3, 2)\r\nSCREEN 13\r\n"},
        {"only what the reader needs", "SCREEN 13\nDATA 5,0,12,255,40,7\nDIM pic(3,2)\n"},
        {"non-ASCII text in a comment", "' drawn by Jos\xC3\xA9\r\n" + kSaved},
        {"statements joined by colons", "SCREEN 13: DATA 5,0,12 : DATA 255,40,7\r\nCLS: DIM pic(3, 2): REM 3 x 2\r\n"},
        {"a colon in a REM or a comment ends nothing",
         replaced(kSaved, "DATA 5 , 0 , 12 ", "DATA 5 , 0 , 12 : REM top: DATA 1 ' and: DATA 2") +
             "' later: DATA 3\r\n"},
        {"a colon in a string", replaced(kSaved, "NEXT y\r\n", "NEXT y: PRINT \"done: DATA 9\"\r\n")},
        {"an empty item, which BASIC reads as 0", replaced(kSaved, "DATA 5 , 0 , 12 ", "DATA 5 ,, 12")},
        {"a trailing comma, an empty item too", replaced(replaced(kSaved, "DATA 5 , 0 , 12 \r\n", "DATA 5 ,\r\n"),
                                                         "DATA 255 , 40 , 7 ", "DATA 12 , 255 , 40 , 7")},
        {"DIM with 1 TO n", replaced(kSaved, "DIM pic( 3 , 2 )", "DIM pic(1 TO 3, 1 TO 2)")},
        {"DIM with 0 to n", replaced(kSaved, "DIM pic( 3 , 2 )", "dim pic( 0 to 3 , 2 )")},
        {"a DOS end-of-file byte", kSaved + "\x1A"},
        {"a last record padded with them", kSaved.substr(0, kSaved.size() - 2) + "\x1A\x1A\x1A"},
    };
    for (const GoodCase& c : cases) {
        const SpriteFileResult result = readExportedFile(c.bytes);
        // get_if gives null for a refusal, so a failing case is reported with its reason and the
        // remaining ones still run.
        const auto* file = std::get_if<SpriteFile>(&result);
        if (!file) {
            ADD_FAILURE() << c.name << ": refused with " << describeRefusal("f", std::get<FileRefusal>(result));
            continue;
        }
        EXPECT_EQ(file->mode, ScreenMode::Screen13) << c.name;
        EXPECT_EQ(test::cellRows(file->sprite), (std::vector<std::vector<int>>{
                                                    {5, 0, 12},
                                                    {255, 40, 7},
                                                }))
            << c.name;
    }
}

TEST(ExportReader, TheScreenLineGivesTheMode)
{
    // The values stay within 0 to 15, the range of this mode, and the sprite is 2 x 2, the
    // smallest size allowed.
    const std::string screen12 = crlfLines({"SCREEN 12 '640/480/16 graphics mode.", "DATA 0 , 15 ", "DATA 15 , 3 ",
                                            "DIM pic( 2 , 2 ) 'loading the sprite into an array:"});
    const SpriteFileResult result = readExportedFile(screen12);
    // Must stop the test on failure, since the get below would throw on a refusal. The message is
    // evaluated just when the check fails, so fetching the refusal there is fine.
    ASSERT_TRUE(std::holds_alternative<SpriteFile>(result)) << std::get<FileRefusal>(result).reason;
    const SpriteFile& file = std::get<SpriteFile>(result);
    EXPECT_EQ(file.mode, ScreenMode::Screen12);
    EXPECT_EQ(test::cellRows(file.sprite), (std::vector<std::vector<int>>{
                                               {0, 15},
                                               {15, 3},
                                           }));
}

// A bad file and the exact refusal it must get. The refusal's line counts from 1, and 0 stands for
// the file as a whole.
struct RefusalCase {
    const char* name;
    std::string bytes;
    FileRefusal refusal;
};

// The tail of the size messages, shared by several cases. The limits belong to the mode, so the
// same size can pass in one and be refused in the other: 400 x 300 is within SCREEN 12 and beyond
// SCREEN 13.
const std::string inScreen13 = "2 to 320 cells wide and 2 to 200 high in SCREEN 13";
const std::string inScreen12 = "2 to 640 cells wide and 2 to 480 high in SCREEN 12";

// Each case also pins which line is blamed. Something missing is reported at the last line: 18
// when the SCREEN line is taken out of the 19, and 1 for an empty file. A repeated line is blamed
// itself, and the message names the first one. Too few values are reported at the last DATA line,
// too many at the line where the first surplus value stands.
TEST(ExportReader, RefusesWithTheLineAndWhatIsWrong)
{
    // The DIM text exactly as the exporter writes it, so that replaced() finds it.
    const std::string dim = "DIM pic( 3 , 2 )";
    const std::vector<RefusalCase> cases = {
        {"no SCREEN line",
         replaced(kSaved, "SCREEN 13 '320/200/256 graphics mode.\r\n", ""),
         {18, "the file ends without a SCREEN line; it needs SCREEN 13 or SCREEN 12"}},
        {"an empty file", "", {1, "the file ends without a SCREEN line; it needs SCREEN 13 or SCREEN 12"}},
        {"another mode",
         replaced(kSaved, "SCREEN 13", "SCREEN 7"),
         {1, "SCREEN 7 is not a mode of this program; it must be SCREEN 13 or SCREEN 12"}},
        {"SCREEN without a mode",
         replaced(kSaved, "SCREEN 13 ", "SCREEN "),
         {1, "SCREEN without a mode; it must be SCREEN 13 or SCREEN 12"}},
        {"a second SCREEN line", kSaved + "SCREEN 12\r\n", {20, "a second SCREEN line; the first is line 1"}},
        {"no DIM line",
         replaced(kSaved, dim, "REM"),
         {19, "the file ends without a DIM line giving the size, as in DIM pic( 3 , 2 )"}},
        {"a DIM line without sizes",
         replaced(kSaved, dim, "DIM pic"),
         {8, "the DIM line must give the array and its size, as in DIM pic( 3 , 2 )"}},
        {"a DIM line with one size",
         replaced(kSaved, dim, "DIM pic(3)"),
         {8, "the DIM line must give the array and its size, as in DIM pic( 3 , 2 )"}},
        {"a second DIM line", kSaved + "DIM other(2, 2)\r\n", {20, "a second DIM line; the first is line 8"}},
        // The sizes are the file's mode's: its screen, a cell a pixel.
        {"too wide",
         replaced(kSaved, dim, "DIM pic( 321 , 2 )"),
         {8, "the size 321 x 2 is not one a sprite can have: " + inScreen13}},
        {"too high",
         replaced(kSaved, dim, "DIM pic( 3 , 201 )"),
         {8, "the size 3 x 201 is not one a sprite can have: " + inScreen13}},
        {"as large as SCREEN 12, in SCREEN 13",
         replaced(kSaved, dim, "DIM pic( 640 , 480 )"),
         {8, "the size 640 x 480 is not one a sprite can have: " + inScreen13}},
        {"too wide for SCREEN 12",
         replaced(replaced(kSaved, dim, "DIM pic( 641 , 2 )"), "SCREEN 13", "SCREEN 12"),
         {8, "the size 641 x 2 is not one a sprite can have: " + inScreen12}},
        {"too large for SCREEN 13, whose line comes after the DIM",
         crlfLines({"DIM pic(400, 300)", "DATA 1", "SCREEN 13"}),
         {1, "the size 400 x 300 is not one a sprite can have: " + inScreen13}},
        {"too large for every mode, before the SCREEN line",
         crlfLines({"DIM pic(2, 481)", "DATA 1", "SCREEN 12"}),
         {1, "the size 2 x 481 is not one a sprite can have: 2 to 320 cells wide and 2 to 200 high in SCREEN 13, "
             "2 to 640 and 2 to 480 in SCREEN 12"}},
        {"too narrow",
         replaced(kSaved, dim, "DIM pic( 1 , 2 )"),
         {8, "the size 1 x 2 is not one a sprite can have: " + inScreen13}},
        {"too wide in the TO form",
         replaced(kSaved, dim, "DIM pic(1 TO 321, 1 TO 2)"),
         {8, "the size 321 x 2 is not one a sprite can have: " + inScreen13}},
        {"an array that leaves out index 1",
         replaced(kSaved, dim, "DIM pic(2 TO 4, 1 TO 2)"),
         {8, "the lower bound 2 must be 0 or 1: the loader fills the array from 1"}},
        {"another mode after a colon",
         replaced(kSaved, "SCREEN 13", "CLS: SCREEN 7"),
         {1, "SCREEN 7 is not a mode of this program; it must be SCREEN 13 or SCREEN 12"}},
        {"a size that is no number",
         replaced(kSaved, dim, "DIM pic( w , 2 )"),
         {8, "the size w x 2 is not one a sprite can have: " + inScreen13}},
        {"too few values",
         replaced(kSaved, "DATA 255 , 40 , 7 ", "DATA 255 , 40"),
         {3, "the DATA hold 5 values; a 3 x 2 sprite needs 6"}},
        {"no DATA at all",
         crlfLines({"SCREEN 13", "DIM pic(3, 2)"}),
         {2, "the DATA hold 0 values; a 3 x 2 sprite needs 6"}},
        {"too many values",
         replaced(kSaved, "DATA 5 , 0 , 12 ", "DATA 5 , 0 , 12 , 1 , 1 , 1 , 9"),
         {2, "the DATA hold 10 values, more than the 6 of a 3 x 2 sprite"}},
        {"a value above 255",
         replaced(kSaved, "DATA 255 , 40 ", "DATA 255 , 256 "),
         {3, "the value '256' is not a whole number from 0 to 255"}},
        {"a value that is no number",
         replaced(kSaved, " 0 , 12", " zero , 12"),
         {2, "the value 'zero' is not a whole number from 0 to 255"}},
        {"a fraction", replaced(kSaved, " 12 ", " 12.5 "), {2, "the value '12.5' is not a whole number from 0 to 255"}},
        {"a negative value",
         replaced(kSaved, " 12 ", " -12 "),
         {2, "the value '-12' is not a whole number from 0 to 255"}},
        {"commas forgotten, named at their line before the count",
         replaced(kSaved, "DATA 5 , 0 , 12 ", "DATA 5 0 12"),
         {2, "the value '5 0 12' is 3 numbers; commas must separate the values of a DATA line"}},
        {"a bad value before too many",
         replaced(kSaved, "DATA 255 , 40 , 7 ", "DATA 255 , 40 , 7 , x"),
         {3, "the value 'x' is not a whole number from 0 to 255"}},
        {"above 15 in Screen12",
         replaced(kSaved, "SCREEN 13", "SCREEN 12"),
         {3, "the value '255' is not a whole number from 0 to 15"}},
        {"a long value, shown cut short",
         replaced(kSaved, " 40 ", " 4000000000000000000000000000000 "),
         {3, "the value '400000000000000000000000...' is not a whole number from 0 to 255"}},
        {"counted in CR line ends too",
         replaced(replaced(kSaved, "\r\n", "\r"), " 40 ", " 400 "),
         {3, "the value '400' is not a whole number from 0 to 255"}},
        {"a NUL byte",
         replaced(kSaved, "DATA 255", std::string("DATA\0 255", 9)),
         {3, "not a text file: it holds the byte 0x00"}},
        {"a DOS end-of-file byte before the end",
         replaced(kSaved, "'corresponding", "'\x1A corresponding"),
         {7, "not a text file: it holds the byte 0x1A"}},
        {"an escape byte in a comment",
         replaced(kSaved, "'corresponding", "'\x1B corresponding"),
         {7, "not a text file: it holds the byte 0x1B"}},
        {"larger than any sprite file",
         kSaved + std::string(kMaxSpriteFileBytes, '\n'),
         {0, "larger than 4 MiB, which no sprite file is"}},
    };
    for (const RefusalCase& c : cases) {
        const SpriteFileResult result = readExportedFile(c.bytes);
        const auto* refusal = std::get_if<FileRefusal>(&result);
        // A file that is read although it should be refused fails its own case, and the loop goes
        // on to the next one.
        if (!refusal) {
            ADD_FAILURE() << c.name << ": read without a refusal";
            continue;
        }
        // Line and reason are compared together, so the right message at the wrong line fails as
        // well.
        EXPECT_EQ(*refusal, c.refusal) << c.name;
    }
}

TEST(ExportReader, TheMessageNamesTheFileAndTheLine)
{
    EXPECT_EQ(describeRefusal("sword.bas", {3, "the DATA hold 5 values; a 3 x 2 sprite needs 6"}),
              "sword.bas:3: the DATA hold 5 values; a 3 x 2 sprite needs 6");
    EXPECT_EQ(describeRefusal("huge.bas", {0, "larger than 4 MiB, which no sprite file is"}),
              "huge.bas: larger than 4 MiB, which no sprite file is");
}

TEST(ExportReader, MinusZeroIsReadAsZero)
{
    // The writer prints a negative zero as "-0", so it must not reach the sprite.
    const SpriteFileResult result = readExportedFile(replaced(kSaved, " 0 ,", " -0 ,"));
    ASSERT_TRUE(std::holds_alternative<SpriteFile>(result));
    // The sprite is written out again because comparing cells could not show the difference: -0
    // equals 0, and cellRows turns both into the same int. In the text a negative zero would stand
    // out as "-0".
    EXPECT_EQ(ExportWriter(ScreenMode::Screen13, std::get<SpriteFile>(result).sprite).text(), kSaved);
}

// A set's expected sprites as names and rows of cells, laid out like the pictures.
struct ExpectedSprite {
    std::string name;
    test::CellRows rows;
};

// Brings a set that was read into the form of the tables, keeping the order of its sprites, so
// that one comparison covers names, order and cells.
std::vector<ExpectedSprite> spritesOf(const SetFile& file)
{
    std::vector<ExpectedSprite> sprites;
    for (const NamedSprite& named : file.set)
        sprites.push_back({named.name, test::cellRows(named.sprite)});
    return sprites;
}

// The comparison of two vectors of expected sprites needs this. Names are compared with their
// letter case, so Walk and walk differ here.
bool operator==(const ExpectedSprite& a, const ExpectedSprite& b) { return a.name == b.name && a.rows == b.rows; }

// Shows the name and the rows in a failure message, for example "a { { 1 2 } { 3 4 } }", where the
// test library would otherwise have no readable form for the type.
void PrintTo(const ExpectedSprite& sprite, std::ostream* out)
{
    *out << sprite.name << " {";
    for (const auto& row : sprite.rows) {
        *out << " {";
        for (int cell : row)
            *out << " " << cell;
        *out << " }";
    }
    *out << " }";
}

// Each array takes its share of the one DATA stream in the order of the DIMs, whatever line the
// values stand on. With a(3, 2) and b(2, 2), the first six values go to a and the next four to b,
// even where a DATA line holds values of both. The name keeps its letter case and loses its type
// sign, so walk2! becomes walk2.
TEST(ExportSetReader, ReadsOneArrayUnderItsNameAndSeveralInTheOrderOfTheirDims)
{
    const test::CellRows threeByTwo = {
        {5, 0, 12},
        {255, 40, 7},
    };
    // With a single array, a name that a sprite cannot have does not refuse the file: print,
    // my.pic and x all read as pic. A keyword counts just as a whole word, so data2(x, y) = z is
    // no DATA line, screen2 = 1 no second SCREEN line and dim2(x, y) = z no second DIM.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<ExpectedSprite> sprites;
    } cases[] = {
        {"as saved", kSaved, {{"pic", threeByTwo}}},
        {"one array renamed", replaced(kSaved, "pic(", "Sword("), {{"Sword", threeByTwo}}},
        {"one array with a type sign", replaced(kSaved, "DIM pic(", "dim shared walk%("), {{"walk", threeByTwo}}},
        // A file of one array was read whatever its name; one that no sprite can have
        // reads as the name such a file has always had.
        {"one array named with a word of BASIC", replaced(kSaved, "pic(", "print("), {{"pic", threeByTwo}}},
        {"one array named as BASIC allows and a sprite not",
         replaced(kSaved, "pic(", "my.pic("),
         {{"pic", threeByTwo}}},
        {"one array named x", replaced(kSaved, "DIM pic(", "DIM x("), {{"pic", threeByTwo}}},
        {"two arrays, each after its DATA",
         crlfLines(
             {"SCREEN 13", "DATA 1, 2, 3", "DATA 4, 5, 6", "DIM a(3, 2)", "DATA 7, 8", "DATA 9, 10", "DIM b(2, 2)"}),
         {{"a", {{1, 2, 3}, {4, 5, 6}}}, {"b", {{7, 8}, {9, 10}}}}},
        {"the DATA one stream, spread over the lines in any way, after the DIMs",
         crlfLines({"SCREEN 13", "DIM a(3, 2): DIM b(2, 2)", "DATA 1, 2, 3, 4", "DATA 5, 6, 7", "DATA 8, 9, 10"}),
         {{"a", {{1, 2, 3}, {4, 5, 6}}}, {"b", {{7, 8}, {9, 10}}}}},
        {"the arrays in the order of their DIMs, not of their DATA",
         crlfLines({"SCREEN 13", "DIM b(2, 2)", "DIM a(2, 2)", "DATA 1, 2, 3, 4, 5, 6, 7, 8"}),
         {{"b", {{1, 2}, {3, 4}}}, {"a", {{5, 6}, {7, 8}}}}},
        {"names in any case, with type signs and the TO form",
         crlfLines({"screen 12", "DIM Walk%(1 TO 2, 1 TO 2)", "data 1,2,3,4", "dim shared walk2!(2, 2) as single",
                    "data 5,6,7,8"}),
         {{"Walk", {{1, 2}, {3, 4}}}, {"walk2", {{5, 6}, {7, 8}}}}},
        {"loaders of arrays whose names begin with a keyword",
         crlfLines({"SCREEN 13", "DATA 1, 2, 3, 4", "DIM data2(2, 2)", "FOR y = 1 TO 2: FOR x = 1 TO 2",
                    "READ z: data2(x, y) = z", "NEXT x: NEXT y", "DATA 5, 6, 7, 8", "DIM dim2(2, 2)",
                    "FOR y = 1 TO 2: FOR x = 1 TO 2: READ z: dim2 (x, y)= z: NEXT x: NEXT y", "screen2 = 1",
                    "rem2%(1, 1) = 0"}),
         {{"data2", {{1, 2}, {3, 4}}}, {"dim2", {{5, 6}, {7, 8}}}}},
    };
    for (const auto& c : cases) {
        const SetFileResult result = readExportedSet(c.bytes);
        const auto* file = std::get_if<SetFile>(&result);
        if (!file) {
            ADD_FAILURE() << c.name << ": refused with " << describeRefusal("f", std::get<FileRefusal>(result));
            continue;
        }
        // The order of the sprites counts, so the arrays b and a must come back as b and a.
        EXPECT_EQ(spritesOf(*file), c.sprites) << c.name;
    }
}

TEST(ExportSetReader, RefusesASetWithTheLineAndWhatIsWrong)
{
    // Eight values fill two 2 x 2 arrays exactly, so in the cases that use this line the fault
    // lies in a DIM or SCREEN line and not in the count.
    const std::string values = "DATA 1, 2, 3, 4, 5, 6, 7, 8";
    const std::vector<RefusalCase> cases = {
        {"a name taken by an earlier DIM, in another letter case",
         crlfLines({"SCREEN 13", values, "DIM walk(2, 2)", "DIM WALK(2, 2)"}),
         {4, "another sprite is named walk, on line 3"}},
        {"the same name with another type sign",
         crlfLines({"SCREEN 13", values, "DIM a%(2, 2)", "DIM b(2, 2)", "DIM a!(2, 2)"}),
         {5, "another sprite is named a, on line 3"}},
        {"a word of BASIC",
         crlfLines({"SCREEN 13", values, "DIM walk(2, 2)", "DIM Print(2, 2)"}),
         {4, "PRINT is a word of BASIC"}},
        {"one of the loader's variables",
         crlfLines({"SCREEN 13", values, "DIM walk(2, 2)", "DIM Y(2, 2)"}),
         {4, "x, y and z are the loader's"}},
        {"the first array's name, once a second DIM makes the file a set",
         crlfLines({"SCREEN 13", values, "DIM my_walk(2, 2)", "DIM walk(2, 2)"}),
         {3, "a name is 1 to 40 letters and digits"}},
        {"a size on the second DIM",
         crlfLines({"SCREEN 13", values, "DIM walk(2, 2)", "DIM walk2(2, 201)"}),
         {4, "the size 2 x 201 is not one a sprite can have: " + inScreen13}},
        {"too few values for the second array",
         crlfLines({"SCREEN 13", "DIM a(2, 2)", "DIM b(2, 2)", "DATA 1, 2, 3, 4", "DATA 5, 6, 7"}),
         {5, "the DATA hold 7 values; the 2 arrays need 8"}},
        {"more values than the arrays take",
         crlfLines({"SCREEN 13", "DIM a(2, 2)", "DIM b(2, 2)", "DATA 1, 2, 3, 4", "DATA 5, 6, 7, 8", "DATA 9"}),
         {6, "the DATA hold 9 values, more than the 8 of the 2 arrays"}},
        {"a value in the second array's part, before the count",
         crlfLines({"SCREEN 13", "DIM a(2, 2)", "DIM b(2, 2)", "DATA 1, 2, 3, 4", "DATA 5, 6, 7, 256"}),
         {5, "the value '256' is not a whole number from 0 to 255"}},
        {"a second SCREEN line",
         crlfLines({"SCREEN 13", values, "DIM a(2, 2)", "SCREEN 13", "DIM b(2, 2)"}),
         {4, "a second SCREEN line; the first is line 1"}},
    };
    for (const RefusalCase& c : cases) {
        const SetFileResult result = readExportedSet(c.bytes);
        const auto* refusal = std::get_if<FileRefusal>(&result);
        if (!refusal) {
            ADD_FAILURE() << c.name << ": read without a refusal";
            continue;
        }
        // The message names the sprite as the first DIM spells it and points at that line, while
        // the refusal itself carries the line of the later DIM.
        EXPECT_EQ(*refusal, c.refusal) << c.name;
    }
}

TEST(ExportSetReader, TheReadingOfOneSpriteRefusesASetAtItsSecondDim)
{
    const SpriteSet set = {{"walk", test::spriteOf({{1, 2}, {3, 4}})}, {"walk2", test::spriteOf({{5, 6}, {7, 8}})}};
    // The single reading must refuse such a file instead of handing back the first sprite, which
    // would quietly drop the other one.
    const SpriteFileResult result = readExportedFile(ExportWriter(ScreenMode::Screen13, set).text());
    ASSERT_TRUE(std::holds_alternative<FileRefusal>(result));
    EXPECT_EQ(std::get<FileRefusal>(result), (FileRefusal{17, "a second DIM line; the first is line 8"}));
}

} // namespace
} // namespace sprite
