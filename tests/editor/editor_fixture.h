#pragma once

#include "console/console.h"
#include "console/scripted_device.h"
#include "editor/editor_loop.h"
#include "editor/editor_screen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace sprite::test {

// A console in either mode with the editor set up for a sprite of the given size and its
// first grid drawn, driven one edit pass at a time.
class EditorFixture {
public:
    ScriptedDevice device;
    Console console{device};
    // Made anew by begin() or start(); until then a 2 x 2 sprite in Screen13.
    EditorSession session{ScreenMode::Screen13, GridSize{2, 2}};

    // The console in the mode and a new session for the size, as the grid-size chooser
    // leaves them: nothing of the editor is drawn yet.
    void begin(ScreenMode mode, float width, float height)
    {
        // The program always starts in Screen13 and switches after the menu.
        console.setMode(ScreenMode::Screen13);
        console.setMode(mode);
        session = EditorSession(mode, GridSize{width, height});
    }

    void start(ScreenMode mode, float width, float height)
    {
        begin(mode, width, height);
        setUpEditor(console, session);
        drawGrid(console, session);
    }

    // One edit pass that finds this key when it polls.
    PassResult pass(const KeyString& key)
    {
        device.type(key);
        return editPass(console, session);
    }
    PassResult idlePass()
    {
        device.idle();
        return editPass(console, session);
    }
    // One edit pass that finds this mouse event, at a frame pixel, when it polls.
    PassResult mousePass(MouseEvent::Kind kind, MouseEvent::Button button, int xPx, int yPx)
    {
        device.mouse(kind, button, xPx, yPx);
        return editPass(console, session);
    }
    // The frame pixel in the middle of a grid cell.
    static int cellCentreX(int cellX) { return 18 + 5 * cellX; }
    static int cellCentreY(int cellY) { return 18 + 5 * cellY; }
    void passes(std::initializer_list<KeyString> keys)
    {
        for (const KeyString& key : keys)
            pass(key);
    }

    int pixel(int x, int y) const { return console.frame().at(x, y); }
    const EditorState& state() const { return session.state; }
};

// Compares the frame from (left, top) with a picture drawn in characters, one string per
// pixel row: "." is colour 0, "7" and "8" the greys, "F" white, "C" colour 12, and any
// other character the colour the legend gives it.
inline ::testing::AssertionResult regionIs(const Console& console, int left, int top,
                                           const std::vector<std::string>& picture,
                                           const std::map<char, int>& legend = {})
{
    std::map<char, int> colours = {{'.', 0}, {'1', 1}, {'7', 7}, {'8', 8}, {'C', 12}, {'F', 15}};
    for (const auto& [symbol, colour] : legend)
        colours[symbol] = colour;
    for (std::size_t dy = 0; dy < picture.size(); ++dy)
        for (std::size_t dx = 0; dx < picture[dy].size(); ++dx) {
            const int x = left + static_cast<int>(dx), y = top + static_cast<int>(dy);
            const int want = colours.at(picture[dy][dx]);
            const int got = console.frame().at(x, y);
            if (got != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << got << ", want " << want;
        }
    return ::testing::AssertionSuccess();
}

} // namespace sprite::test
