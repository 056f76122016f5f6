#pragma once

#include "console/device.h"
#include "console/frame.h"
#include "console/graphics.h"
#include "console/key_queue.h"
#include "console/key_string.h"
#include "console/number_form.h"
#include "console/output_files.h"
#include "console/run_time_error.h"
#include "console/screen_mode.h"
#include "console/text_screen.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sprite {

// The PC-style screen, keyboard, files and program end that the whole program runs on.
// The operations here are the ones the program uses; each checks its arguments and
// hands the work to a part: the text screen (frame and text), the graphics on it, the
// key queue (keys, close action, presentation) and the output files. All drawing happens in memory; finished frames go
// to the Device. Every failing operation throws RunTimeError, which runProgram turns into the run-time error stop. An
// operation that can fail takes the place of the program's statement that calls it (filled in by the compiler), and the
// error stop shows that place as the address.
class Console {
public:
    explicit Console(Device& device);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Display and text.
    void setMode(ScreenMode mode);
    void setTextColour(int colour, SourcePlace where = SourcePlace::current());
    void setTextPosition(int row, int column, SourcePlace where = SourcePlace::current());
    void clearScreen(SourcePlace where = SourcePlace::current());
    void printText(std::string_view text, bool lineEnd = false, SourcePlace where = SourcePlace::current());

    // Keyboard: the oldest waiting key, or "" when none waits. A poll that finds the
    // queue empty shows what was drawn; one that finds nothing new drawn sleeps until
    // the host delivers something, so loops around it cost nothing while the user is idle.
    KeyString pollKey();
    // The same poll for a screen that takes the mouse as well: the oldest key or mouse
    // event, in the order done. pollKey drops the mouse events that it meets.
    InputEvent pollInput();
    // The same poll that sleeps no later than wakeAtMs on the device's clock (nowMs), for
    // a screen that changes of its own accord at that time; "" when it woke for it.
    InputEvent pollInputUntil(std::uint64_t wakeAtMs);
    std::uint64_t nowMs() { return m_device.nowMs(); }

    // Drawing. Coordinates are rounded half to even; off-screen pixels are clipped.
    void setPixel(float x, float y, int colour, SourcePlace where = SourcePlace::current())
    {
        m_graphics.setPixel(x, y, colour, where);
    }
    void drawLine(float x1, float y1, float x2, float y2, int colour = kColourLeftOut,
                  SourcePlace where = SourcePlace::current())
    {
        m_graphics.drawLine(x1, y1, x2, y2, colour, where);
    }
    void drawBox(float x1, float y1, float x2, float y2, int colour = kColourLeftOut,
                 SourcePlace where = SourcePlace::current())
    {
        m_graphics.drawBox(x1, y1, x2, y2, colour, where);
    }
    void fillBox(float x1, float y1, float x2, float y2, int colour = kColourLeftOut,
                 SourcePlace where = SourcePlace::current())
    {
        m_graphics.fillBox(x1, y1, x2, y2, colour, where);
    }
    void drawCircle(float x, float y, float radius, int colour = kColourLeftOut,
                    SourcePlace where = SourcePlace::current())
    {
        m_graphics.drawCircle(x, y, radius, colour, where);
    }

    // Numbers, line input and files.
    void printNumber(float value, bool lineEnd = false, SourcePlace where = SourcePlace::current())
    {
        printText(formatNumber(value), lineEnd, where);
    }
    std::string lineInput(std::string_view prompt, SourcePlace where = SourcePlace::current());
    void openOutputFile(std::string_view name, int channel, SourcePlace where = SourcePlace::current())
    {
        m_files.open(name, channel, where);
    }
    void writeText(int channel, std::string_view text, bool lineEnd, SourcePlace where = SourcePlace::current());
    void writeNumber(int channel, float value, bool lineEnd, SourcePlace where = SourcePlace::current())
    {
        writeText(channel, formatNumber(value), lineEnd, where);
    }
    void closeFile(int channel, SourcePlace where = SourcePlace::current()) { m_files.close(channel, where); }
    // A whole file written at once, as open, write and close would write it.
    void saveFile(std::string_view name, std::string_view bytes, SourcePlace where = SourcePlace::current())
    {
        m_files.save(name, bytes, where);
    }

    // Command interpreter and program end. endProgram and the error stop unwind to main
    // by throwing ProgramEnd.
    void runCommand(std::string_view commandLine, SourcePlace where = SourcePlace::current());
    [[noreturn]] void endProgram();
    [[noreturn]] void errorStop(const RunTimeError& error);
    // The break of the line editor: "*Break*" in place of the error message.
    [[noreturn]] void breakStop();

    // The name the error stop's address gives as the module the failing statement is in,
    // padded to 8 characters; the program names itself before it runs.
    void setModuleName(std::string_view name) { m_moduleName = name; }

    // What a request to close the window does; see ScopedCloseAction.
    void setCloseAction(CloseAction action) { m_keys.setCloseAction(action); }
    CloseAction closeAction() const { return m_keys.closeAction(); }

    // State, for the layers above and for tests.
    std::optional<ScreenMode> mode() const { return m_screen.mode(); }
    const ModeGeometry& geometry() const { return m_screen.geometry(); }
    const Frame& frame() const { return m_screen.frame(); }
    const Palette& palette() const { return m_screen.palette(); }
    int textColour() const { return m_screen.textColour(); }
    int textRow() const { return m_screen.textRow(); }
    int textColumn() const { return m_screen.textColumn(); }
    std::size_t waitingKeys() const { return m_keys.waiting(); }

private:
    [[noreturn]] void finishStop();
    void startNewLine();
    // The working directory as the program knows it, " (deleted)" after it when it has
    // been removed since the start.
    std::string workingDirectoryText() const;

    Device& m_device;
    TextScreen m_screen;
    Graphics m_graphics{m_screen};
    KeyQueue m_keys{m_device, m_screen};
    OutputFiles m_files;
    std::string m_startDirectory; // empty when the host could not tell
    std::string m_moduleName;
};

// Sets what a close request does for as long as it lives, then puts back the action that
// was set before, on every way out of the scope.
class ScopedCloseAction {
public:
    ScopedCloseAction(Console& console, CloseAction action)
        : m_console(console)
        , m_previous(console.closeAction())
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

// Runs a program body on the console and returns its exit status: 0 after endProgram
// or a normal return, and non-zero after a run-time error stop or a break.
int runProgram(Console& console, const std::function<void()>& body);

} // namespace sprite
