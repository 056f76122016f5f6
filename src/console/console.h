#pragma once

#include "console/device.h"
#include "console/frame.h"
#include "console/key_string.h"
#include "console/output_files.h"
#include "console/run_time_error.h"
#include "console/screen_mode.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sprite {

// The colour argument that stands for a left-out colour: the text colour is used.
inline constexpr int kColourLeftOut = -1;

// What a request to close the window does.
enum class CloseAction {
    EndProgram, // the program ends at once, as after endProgram
    PressEsc,   // an Esc key joins the key queue, so the editor asks whether to save
    Ignore,     // nothing: a question is on the screen and waits for its answer
};

// The PC-style screen, keyboard, files and program end that the whole program runs on.
// All drawing happens in memory; finished frames go to the Device. Every failing
// operation throws RunTimeError, which runProgram turns into the run-time error stop.
class Console {
public:
    explicit Console(Device& device);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Display and text.
    void setMode(ScreenMode mode);
    void setTextColour(int colour);
    void setTextPosition(int row, int column);
    void clearScreen();
    void printText(std::string_view text, bool lineEnd = false);

    // Keyboard: the oldest waiting key, or "" when none waits. A poll that finds the
    // queue empty first shows what was drawn and may sleep a few milliseconds for host
    // events, so loops around it cost almost nothing while the user is idle.
    KeyString pollKey();

    // Drawing. Coordinates are rounded half to even; off-screen pixels are clipped.
    void setPixel(float x, float y, int colour);
    void drawLine(float x1, float y1, float x2, float y2, int colour = kColourLeftOut);
    void drawBox(float x1, float y1, float x2, float y2, int colour = kColourLeftOut);
    void fillBox(float x1, float y1, float x2, float y2, int colour = kColourLeftOut);
    void drawCircle(float x, float y, float radius, int colour = kColourLeftOut);

    // Numbers, line input and files.
    void printNumber(float value, bool lineEnd = false);
    std::string lineInput(std::string_view prompt);
    void openOutputFile(std::string_view name, int channel);
    void writeText(int channel, std::string_view text, bool lineEnd);
    void writeNumber(int channel, float value, bool lineEnd);
    void closeFile(int channel);

    // Command interpreter and program end. endProgram and the stops unwind to main by
    // throwing ProgramEnd.
    void runCommand(std::string_view commandLine);
    [[noreturn]] void endProgram();
    [[noreturn]] void errorStop(const RunTimeError& error);
    // The break of the line editor: "*Break*" in place of the error message.
    [[noreturn]] void breakStop();

    // Host behaviour.
    void setCloseAction(CloseAction action) { m_closeAction = action; }
    CloseAction closeAction() const { return m_closeAction; }
    void bell() { m_device.bell(); }

    // State, for the layers above and for tests.
    std::optional<ScreenMode> mode() const { return m_mode; }
    const ModeGeometry& geometry() const { return m_geometry; }
    const Frame& frame() const { return m_frame; }
    const Palette& palette() const { return m_palette; }
    int textColour() const { return m_textColour; }
    int textRow() const { return m_textRow; }
    int textColumn() const { return m_textColumn; }
    std::size_t waitingKeys() const { return m_keys.size(); }

    // Text primitives for the line editor, which echoes without the fit test.
    void printWithoutFitTest(std::string_view text, bool lineEnd = false);
    void lineEnd();
    // Moves the text position without range checks; column may be columns + 1.
    void placeTextPosition(int row, int column);
    // Exclusive-or of the colour into the given pixel rows of a text cell.
    void xorCell(int row, int column, int firstPixelRow, int lastPixelRow, int colour);
    // Empties the key queue, host events included.
    void discardKeys();
    // Shows the current frame now if it changed.
    void presentNow();

private:
    [[noreturn]] void finishStop();
    void requireMode() const;
    int resolveColour(int colour) const;
    void plot(int x, int y, std::uint8_t index);
    void drawGlyph(unsigned char code);
    void scrollRegionUp();
    void takeHostEvents();

    Device& m_device;
    std::optional<ScreenMode> m_mode;
    ModeGeometry m_geometry{};
    Frame m_frame;
    Palette m_palette{};
    int m_textColour = 15;
    int m_textRow = 1;
    int m_textColumn = 1;
    std::deque<KeyString> m_keys;
    OutputFiles m_files;
    CloseAction m_closeAction = CloseAction::EndProgram;
    bool m_frameChanged = false;
    std::uint64_t m_lastPresentMs = 0;
};

// Sets what a close request does for as long as it lives, then puts back the action that
// was set before, on every way out of the scope.
class ScopedCloseAction {
public:
    ScopedCloseAction(Console& console, CloseAction action)
        : m_console(console), m_previous(console.closeAction())
    {
        console.setCloseAction(action);
    }
    ~ScopedCloseAction() { m_console.setCloseAction(m_previous); }
    ScopedCloseAction(const ScopedCloseAction&) = delete;
    ScopedCloseAction& operator=(const ScopedCloseAction&) = delete;

private:
    Console& m_console;
    CloseAction m_previous;
};

// The printed number form of a single-precision value, trailing blank included.
std::string formatNumber(float value);

// Runs a program body on the console and returns its exit status: 0 after endProgram
// or a normal return, and non-zero after a run-time error stop or a break.
int runProgram(Console& console, const std::function<void()>& body);

} // namespace sprite
