/*
 * Compares the key lists in three documents with the text the key table yields, and checks the
 * same table's part of the usage text. The first test walks a table of marker pairs, cuts out what
 * lies between each pair and either compares it or, in update mode, replaces it on disk. The
 * second test works on strings alone and also limits their line length.
 */
#include "flow/command_line.h"
#include "flow/key_docs.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

// The README, the manual page and the web page list the editor's keys as its key table
// has them: each list lies between two marker lines, and is the table written out. Run
// with UPDATE_DOCS=1 to write the lists anew after a change to the table.

namespace sprite {
namespace {

struct KeyList {
    // Joined to the golden directory's path, two levels up.
    const char* file; // from the project's folder
    const char* begin;
    const char* end;
    KeyGroup group;
    // Must return whole lines with their last newline, since the end marker follows directly.
    std::string (*made)(KeyGroup);
};

const KeyList kLists[] = {
    {"README.md", "<!-- editor keys: help lines -->", "<!-- end of editor keys -->", KeyGroup::HelpLines,
     keyListForMarkdown},
    {"README.md", "<!-- editor keys: added -->", "<!-- end of editor keys -->", KeyGroup::Added, keyListForMarkdown},
    {"packaging/sprite-editor.1", ".\\\" editor keys: help lines", ".\\\" end of editor keys", KeyGroup::HelpLines,
     keyListForManual},
    {"packaging/sprite-editor.1", ".\\\" editor keys: added", ".\\\" end of editor keys", KeyGroup::Added,
     keyListForManual},
    {"web/page.html", "      <!-- editor keys: help lines -->", "      <!-- end of editor keys -->",
     KeyGroup::HelpLines, keyListForHtml},
    {"web/page.html", "      <!-- editor keys: added -->", "      <!-- end of editor keys -->", KeyGroup::Added,
     keyListForHtml},
};

TEST(KeyDocs, EveryPlaceListsTheKeysOfTheKeyTable)
{
    // A value other than "1" leaves the test comparing without writing.
    const bool update = std::getenv("UPDATE_DOCS") && std::string(std::getenv("UPDATE_DOCS")) == "1";
    for (const KeyList& list : kLists) {
        SCOPED_TRACE(std::string(list.file) + ": " + list.begin);
        const std::string path = std::string(SPRITE_GOLDEN_DIR) + "/../../" + list.file;
        // Read anew for each list: a file appears twice in the table, and its second pass must
        // keep what the first wrote.
        std::string text = test::fileBytes(path);
        ASSERT_FALSE(text.empty());
        const std::size_t begin = text.find(std::string(list.begin) + "\n");
        ASSERT_NE(begin, std::string::npos) << "no begin marker";
        // Skips the marker and its newline: a 27-character marker at offset 100 gives 128.
        const std::size_t from = begin + std::string(list.begin).size() + 1;
        // Searched from the list's start, because both lists of a file share one end marker.
        const std::size_t to = text.find(std::string(list.end) + "\n", from);
        ASSERT_NE(to, std::string::npos) << "no end marker";
        const std::string made = list.made(list.group);
        if (update && text.substr(from, to - from) != made) {
            text.replace(from, to - from, made);
            std::ofstream(path, std::ios::binary) << text;
            continue;
        }
        EXPECT_EQ(text.substr(from, to - from), made) << "run with UPDATE_DOCS=1 to write the list anew";
    }
}

TEST(KeyDocs, TheUsageListsTheAddedKeys)
{
    EXPECT_NE(usageText().find("In the editor, beside the keys on its screen:\n" + keyListForHelp(KeyGroup::Added)),
              std::string::npos);
    for (const std::string& line : {keyListForHelp(KeyGroup::Added), keyListForHelp(KeyGroup::HelpLines)}) {
        std::size_t at = 0;
        // The newline isn't counted: "ab\ncd\n" measures 2 and 2.
        for (std::size_t end; (end = line.find('\n', at)) != std::string::npos; at = end + 1)
            EXPECT_LE(end - at, 79u) << line.substr(at, end - at);
    }
}

} // namespace
} // namespace sprite
