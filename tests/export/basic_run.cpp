/*
 * Runs the exported BASIC text as a small interpreter, so that tests can look at the arrays and
 * pixels it produces. splitLines cuts the bytes into lines and runBasic takes it from there: one
 * pass gathers the DATA values and decodes each line into a Statement, then a program counter
 * walks the statements with a stack of open loops. Problems are reported as test failures where
 * they are found, and the BasicRun is still returned with what was gathered so far.
 */
#include "basic_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <variant>

namespace sprite::test {

namespace {

std::string withoutComment(const std::string& line)
{
    const auto quote = line.find('\'');
    return quote == std::string::npos ? line : line.substr(0, quote);
}

std::string trimmed(std::string text)
{
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Each line is decoded once before the run, so that a loop over a thousand sprites'
// pixels does not parse its lines again at every pass.
struct Skip {};
struct Dim {
    std::string name;
    int width;
    int height;
};
// The start is not kept, because the pattern accepts just loops from 1.
struct For {
    char variable;
    double last;
};
struct Next {
    char variable;
};
struct Read {};
// The source is z and the cell is (x, y), both fixed by the pattern, so the name is all there is
// to keep.
struct Assign {
    std::string name;
};
struct Pset {
    BasicRun::Drawing drawing;
};
using Statement = std::variant<Skip, Dim, For, Next, Read, Assign, Pset>;

// Turns one line into a statement. The patterns must match the whole statement, blanks included,
// so a change in how the exporter spaces its text fails here. The mode line is stored in run at
// this point, not during the run.
Statement decoded(const std::string& line, BasicRun& run)
{
    static const std::regex dim(R"(DIM ([A-Za-z][A-Za-z0-9]*)\( (\d+) , (\d+) \))");
    static const std::regex forLoop(R"(FOR ([xy]) = 1 TO (\d+))");
    static const std::regex next(R"(NEXT ([xy]))");
    static const std::regex assign(R"(([A-Za-z][A-Za-z0-9]*)\(x, y\) = z)");
    static const std::regex pset(
        R"(PSET \(x(?: \+ ([1-9]\d*))?, y(?: \+ ([1-9]\d*))?\), ([A-Za-z][A-Za-z0-9]*)\(x, y\))");

    const std::string statement = trimmed(withoutComment(line));
    std::smatch match;
    if (statement.rfind("SCREEN", 0) == 0) {
        // The whole line is kept, with its comment.
        run.modeLine = line;
        return Skip{};
    }
    if (statement.rfind("DATA", 0) == 0 || statement.empty())
        return Skip{};
    if (std::regex_match(statement, match, dim))
        return Dim{match[1], std::stoi(match[2]), std::stoi(match[3])};
    if (std::regex_match(statement, match, forLoop))
        return For{match.str(1)[0], std::stod(match[2])};
    if (std::regex_match(statement, match, next))
        return Next{match.str(1)[0]};
    if (statement == "READ z")
        return Read{};
    if (std::regex_match(statement, match, assign))
        return Assign{match[1]};
    // A PSET without an offset leaves the group unmatched, which stands for 0. A written "+ 0"
    // does not match the pattern and is reported as unexpected.
    if (std::regex_match(statement, match, pset))
        return Pset{{match[3], match[1].matched ? std::stoi(match[1]) : 0, match[2].matched ? std::stoi(match[2]) : 0}};
    ADD_FAILURE() << "unexpected statement: " << statement;
    // Still yields a statement, so that indices in the program keep matching the lines.
    return Skip{};
}

} // namespace

std::vector<std::string> splitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Just the pair ends a line. A lone CR or LF falls to the other branch, where it fails as
        // a byte below 32.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            ++i;
        } else {
            EXPECT_TRUE(c >= 32 && c < 127) << "byte " << i << " is " << int(static_cast<unsigned char>(c));
            line.push_back(c);
        }
    }
    EXPECT_TRUE(line.empty()) << "the last line has no CR LF: " << line;
    return lines;
}

// DATA form one stream over the whole file, so they are gathered before anything runs and a READ
// may come ahead of the DATA it takes from.
BasicRun runBasic(const std::vector<std::string>& lines)
{
    BasicRun run;
    std::vector<double> data;
    std::vector<Statement> program;
    for (const std::string& line : lines) {
        if (line.rfind("DATA", 0) == 0) {
            std::stringstream values(line.substr(4));
            std::string value;
            while (std::getline(values, value, ','))
                data.push_back(std::stod(value));
        }
        program.push_back(decoded(line, run));
    }

    struct Loop {
        char variable;
        double last;
        std::size_t bodyStart;
    };
    // The innermost loop is at the back, and NEXT must name its variable.
    std::vector<Loop> loops;
    std::map<char, double> variables;
    std::size_t nextData = 0;
    std::set<std::size_t> drawnBy; // the PSET statements run so far
    // at() throws if the variable has not been set, as when a cell is used outside any loop.
    auto value = [&](char name) { return static_cast<int>(variables.at(name)); };
    // The array's cell at (x, y), which must lie inside the array as its DIM made it.
    auto cellOf = [&](const std::string& name) -> double* {
        const auto array = run.arrays.find(name);
        if (array == run.arrays.end()) {
            ADD_FAILURE() << name << " used before its DIM";
            return nullptr;
        }
        const int x = value('x');
        const int y = value('y');
        // Both bounds belong to the array: DIM a( 3 , 2 ) has x from 0 to 3 and y from 0 to 2.
        if (x < 0 || x > array->second.width || y < 0 || y > array->second.height) {
            ADD_FAILURE() << name << "(" << x << ", " << y << ") is outside the array";
            return nullptr;
        }
        // A cell that was not assigned is created here and reads as 0.
        return &array->second.cells[{x, y}];
    };

    for (std::size_t pc = 0; pc < program.size() && !::testing::Test::HasFatalFailure(); ++pc) {
        const Statement& statement = program[pc];
        if (const auto* dim = std::get_if<Dim>(&statement)) {
            EXPECT_FALSE(run.arrays.contains(dim->name)) << dim->name << " dimensioned twice";
            run.dimOrder.push_back(dim->name);
            run.arrays[dim->name] = {dim->width, dim->height, {}};
        } else if (const auto* loop = std::get_if<For>(&statement)) {
            // The limit is looked at in NEXT alone, so a body runs at least once.
            variables[loop->variable] = 1;
            loops.push_back({loop->variable, loop->last, pc + 1});
        } else if (const auto* next = std::get_if<Next>(&statement)) {
            if (loops.empty() || loops.back().variable != next->variable) {
                ADD_FAILURE() << "NEXT " << next->variable << " without its FOR";
                break;
            }
            // The for statement adds 1 to pc after this, hence bodyStart - 1. With FOR x = 1 TO 3
            // the body runs for 1, 2 and 3, and x is left at 4.
            if (++variables[next->variable] <= loops.back().last)
                pc = loops.back().bodyStart - 1;
            else
                loops.pop_back();
        } else if (std::holds_alternative<Read>(statement)) {
            EXPECT_LT(nextData, data.size()) << "Out of DATA";
            // When the values run out, z keeps its old value and the run goes on, with the failure
            // already noted.
            if (nextData < data.size())
                variables['z'] = data[nextData++];
        } else if (const auto* assign = std::get_if<Assign>(&statement)) {
            if (double* cell = cellOf(assign->name))
                *cell = variables['z'];
        } else if (const auto* pset = std::get_if<Pset>(&statement)) {
            const BasicRun::Drawing& drawing = pset->drawing;
            // A PSET in a loop runs many times but is listed once, at its first run.
            if (drawnBy.insert(pc).second)
                run.drawings.push_back(drawing);
            if (const double* cell = cellOf(drawing.name)) {
                const auto [pixel, isNew] =
                    run.plotted.insert({{value('x') + drawing.dx, value('y') + drawing.dy}, {drawing.name, *cell}});
                // insert leaves an existing pixel alone, so the later colour is written over it
                // here, as on a screen. A pixel drawn three times adds 2 to the count.
                if (!isNew) {
                    ++run.overdrawnPixels;
                    pixel->second = {drawing.name, *cell};
                }
            }
        }
    }
    EXPECT_TRUE(loops.empty());
    EXPECT_EQ(nextData, data.size()) << "values left unread";
    return run;
}

} // namespace sprite::test
