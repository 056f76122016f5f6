#include "console/console.h"

#include <cstdio>
#include <string>

namespace sprite {

namespace {

constexpr std::size_t kModuleNameWidth = 8;
constexpr int kErrorPauseMs = 300;
constexpr int kErrorExitStatus = 1;

} // namespace

void Console::endProgram()
{
    m_files.closeAll();
    throw ProgramEnd{0};
}

void Console::startNewLine()
{
    if (m_screen.textColumn() != 1)
        m_screen.lineEnd();
}

void Console::errorStop(const RunTimeError& error)
{
    if (m_screen.mode()) {
        startNewLine();
        std::string message = error.what();
        message += " in module ";
        message += m_moduleName;
        if (m_moduleName.size() < kModuleNameWidth)
            message.append(kModuleNameWidth - m_moduleName.size(), ' ');
        message += " at address ";
        message += error.address();
        m_screen.print(message, true);
    } else {
        std::fprintf(stderr, "sprite-editor: %s\n", error.what());
    }
    if (!m_screen.mode()) {
        m_files.abandonAll();
        throw ProgramEnd{kErrorExitStatus};
    }
    finishStop();
}

void Console::breakStop()
{
    m_keys.discard();
    m_screen.print("*Break*");
    finishStop();
}

// What the error stop and the break have in common once their message is out: files
// closed, the prompt, a pause, a key wait that keys typed earlier cannot satisfy. A run
// that fails keeps every file it was replacing as it was, so nothing is written out.
void Console::finishStop()
{
    m_files.abandonAll();
    startNewLine();
    m_screen.print("Hit any key to return to system");
    m_keys.presentNow();
    m_device.sleepMs(kErrorPauseMs);
    m_keys.discard();
    // Closing the window answers the wait like a key, and so does a click.
    const ScopedCloseAction closeAnswers(*this, CloseAction::PressEsc);
    while (!answersAnyKey(pollInput())) {
    }
    startNewLine();
    m_keys.presentNow();
    throw ProgramEnd{kErrorExitStatus};
}

int runProgram(Console& console, const std::function<void()>& body)
{
    try {
        try {
            body();
        } catch (const RunTimeError& error) {
            console.errorStop(error);
        } catch (const BreakRequested&) {
            console.breakStop();
        }
    } catch (const ProgramEnd& end) {
        return end.exitStatus;
    }
    return 0;
}

} // namespace sprite
