// The rooms table of src/README.md is the rule of which code may include which: every
// source file belongs to the room of the longest folder that the table names, and each
// of its includes in quotes names a file of its own room or of a room that its row
// allows.

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace sprite {
namespace {

namespace fs = std::filesystem;

struct Room {
    std::string folder;              // "console/host/", or a file: "main.cpp"
    std::vector<std::string> mayUse; // folders of other rooms
};

std::vector<std::string> backticked(const std::string& text)
{
    std::vector<std::string> names;
    static const std::regex quoted("`([^`]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

std::vector<std::string> cellsOf(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');)
        cells.push_back(cell);
    return cells;
}

// The table that starts with "| level | folder |": its rows in order. A row's "may use"
// names rooms in backticks, or says "everything above" (the rows before it) or
// "everything"; what else it says (the standard library) is no room.
std::vector<Room> roomsTable(const std::string& readme)
{
    std::vector<Room> rooms;
    std::istringstream lines(readme);
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (!inTable) {
            inTable = line.rfind("| level | folder |", 0) == 0;
            continue;
        }
        if (line.empty() || line[0] != '|')
            break;
        const std::vector<std::string> cells = cellsOf(line);
        if (cells.size() < 4 || cells[1].find('`') == std::string::npos)
            continue; // the rule under the header
        const std::vector<std::string> folder = backticked(cells[1]);
        if (folder.size() != 1)
            continue;
        Room room{folder[0], backticked(cells[3])};
        if (cells[3].find("everything") != std::string::npos) {
            room.mayUse.clear();
            for (const Room& above : rooms)
                room.mayUse.push_back(above.folder);
        }
        rooms.push_back(std::move(room));
    }
    return rooms;
}

// The room of a file named from src/, or nullptr.
const Room* roomOf(const std::vector<Room>& rooms, const std::string& path)
{
    const Room* best = nullptr;
    for (const Room& room : rooms) {
        const bool matches = room.folder.back() == '/' ? path.rfind(room.folder, 0) == 0 : path == room.folder;
        if (matches && (!best || room.folder.size() > best->folder.size()))
            best = &room;
    }
    return best;
}

// Every include that breaks the rule, and every file that belongs to no room, as a line
// of text. The sources are given by their path from src/ and their text.
std::vector<std::string> roomViolations(const std::vector<Room>& rooms,
                                        const std::map<std::string, std::string>& sources)
{
    std::vector<std::string> violations;
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& [path, text] : sources) {
        const Room* from = roomOf(rooms, path);
        if (!from) {
            violations.push_back(path + " is in no room of the table");
            continue;
        }
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string target = match[1];
            if (!sources.count(target)) {
                violations.push_back(path + " includes \"" + target + "\", which names no file from src/");
                continue;
            }
            const Room* to = roomOf(rooms, target);
            if (!to || to == from)
                continue;
            bool allowed = false;
            for (const std::string& used : from->mayUse)
                allowed = allowed || used == to->folder;
            if (!allowed)
                violations.push_back(path + " includes \"" + target + "\", but " + from->folder + " may not use " +
                                     to->folder);
        }
    }
    return violations;
}

const char* const kFixtureTable = "Rooms:\n"
                                  "\n"
                                  "| level | folder | what | may use |\n"
                                  "|---|---|---|---|\n"
                                  "| 1 | `base/` | the base | the standard library, `base/os/` |\n"
                                  "| 1a | `base/os/` | the system | the standard library only |\n"
                                  "| 2 | `model/` | the model | `base/` |\n"
                                  "| 3 | `run/` | the run | everything above |\n"
                                  "| 4 | `main.cpp` | the start | everything |\n"
                                  "\n"
                                  "| part | file |\n";

TEST(Rooms, AnIncludeOutsideWhatTheTableAllowsIsFound)
{
    const std::vector<Room> rooms = roomsTable(kFixtureTable);
    ASSERT_EQ(rooms.size(), 5u);
    const std::map<std::string, std::string> sources = {
        {"base/os/files.h", "#pragma once\n#include <cstdio>\n"},
        {"base/screen.h", "#include \"base/os/files.h\"\n"},
        {"model/sprite.h", "#include \"base/screen.h\"\n  #  include \"run/menu.h\" // up\n"},
        {"model/os_user.cpp", "#include \"base/os/files.h\"\n"},
        {"run/menu.h", "#include \"model/sprite.h\"\n#include \"base/os/files.h\"\n#include \"run/gone.h\"\n"},
        {"main.cpp", "#include \"run/menu.h\"\n#include \"model/sprite.h\"\n"},
        {"tools/extra.cpp", ""},
    };
    EXPECT_EQ(roomViolations(rooms, sources), (std::vector<std::string>{
                                                  "model/os_user.cpp includes \"base/os/files.h\", but model/ may "
                                                  "not use base/os/",
                                                  "model/sprite.h includes \"run/menu.h\", but model/ may not use run/",
                                                  "run/menu.h includes \"run/gone.h\", which names no file from src/",
                                                  "tools/extra.cpp is in no room of the table",
                                              }));
}

TEST(Rooms, EveryIncludeOfTheSourcesIsAllowedByTheTable)
{
    const fs::path src = SPRITE_SOURCE_DIR;
    const std::vector<Room> rooms = roomsTable(test::fileBytes(src / "README.md"));
    ASSERT_GE(rooms.size(), 5u) << "the rooms table of src/README.md was not found";
    std::map<std::string, std::string> sources;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            sources[entry.path().lexically_relative(src).generic_string()] = test::fileBytes(entry.path());
    }
    ASSERT_FALSE(sources.empty());
    EXPECT_EQ(roomViolations(rooms, sources), std::vector<std::string>{});
}

} // namespace
} // namespace sprite
