#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sprite::test {

// Splits the file at CR LF; fails the test if the file does not end with one, if a lone
// CR or LF stands anywhere, or if a byte is no printable ASCII.
std::vector<std::string> splitLines(const std::string& bytes);

// What running an exported file leaves behind, in just enough BASIC to run it: DATA,
// DIM, FOR/NEXT, READ, the assignments to the arrays and PSET with its offsets. Running
// it is the check that the loaders and the example put each sprite back where it came
// from, and draw it where it belongs.
struct BasicRun {
    struct Array {
        int width = -1;
        int height = -1;
        std::map<std::pair<int, int>, double> cells; // (x, y) -> value, as the loader set them
    };
    // An example loop's PSET: the array it draws and the pixels it adds to x and y.
    struct Drawing {
        std::string name;
        int dx = 0;
        int dy = 0;
        friend bool operator==(const Drawing&, const Drawing&) = default;
    };
    struct Pixel {
        std::string name; // the array whose cell was drawn here
        double colour = 0;
    };

    std::string modeLine;
    std::vector<std::string> dimOrder;
    std::map<std::string, Array> arrays;
    std::vector<Drawing> drawings;
    std::map<std::pair<int, int>, Pixel> plotted;
    int overdrawnPixels = 0; // pixels drawn more than once
};

// Runs the lines; a statement it does not know, a loop left open, an array used before
// its DIM or outside its bounds and DATA read past their end or left over fail the test.
BasicRun runBasic(const std::vector<std::string>& lines);

} // namespace sprite::test
