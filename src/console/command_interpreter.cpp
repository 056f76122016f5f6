#include "console/console.h"

#include "console/code_page_437.h"
#include "console/file_errors.h"
#include "console/host/command_runner.h"
#include "console/host/environment.h"
#include "console/host/process.h"

#include <string>
#include <vector>

namespace sprite {

namespace {

constexpr std::size_t kLongestCommandLine = 124;

// Runs the command interpreter and returns what it printed.
std::string runInterpreter(const std::vector<std::string>& arguments, SourcePlace where)
{
    auto output = host::runCaptured(arguments);
    if (!output)
        throw RunTimeError(errorNumberFor(output.error(), FileStep::StartProgram), where);
    return std::move(*output);
}

bool isChangeDirectoryQuery(std::string_view commandLine)
{
    while (!commandLine.empty() && commandLine.back() == ' ')
        commandLine.remove_suffix(1);
    while (!commandLine.empty() && commandLine.front() == ' ')
        commandLine.remove_prefix(1);
    return commandLine == "cd" || commandLine == "CD";
}

} // namespace

// The command interpreter named by COMSPEC gets "/C" and the command line, as on the
// system the program was made for. Without COMSPEC (the normal case on POSIX) "cd" is
// answered directly with the current directory, the only command the program gives; any
// other command line fails as a command interpreter that cannot be started does. Either
// way the output is shown on the graphics screen.
void Console::runCommand(std::string_view commandLine, SourcePlace where)
{
    if (commandLine.size() > kLongestCommandLine)
        throw RunTimeError(errors::IllegalFunctionCall, where);

    std::string output;
    if (const auto interpreter = host::commandInterpreter()) {
        output = runInterpreter({*interpreter, "/C", std::string(commandLine)}, where);
    } else if (isChangeDirectoryQuery(commandLine)) {
        output = workingDirectoryText() + "\n";
    } else {
        throw RunTimeError(errorNumberFor(host::HostError::NotFound, FileStep::StartProgram), where);
    }

    // The host's text is UTF-8; the screen shows what code page 437 has of it.
    m_screen.requireMode(where);
    std::string line;
    for (char c : output) {
        if (c == '\n') {
            m_screen.print(textInCodePage437(line), true);
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    m_screen.print(textInCodePage437(line));
}

// The final screen asks for the directory after a save that may have gone elsewhere;
// a directory removed meanwhile must not turn that success into an error stop.
std::string Console::workingDirectoryText() const
{
    auto current = host::currentDirectory();
    if (current)
        return *current;
    if (current.error() == host::HostError::NotFound)
        return m_startDirectory.empty() ? std::string("(deleted)") : m_startDirectory + " (deleted)";
    return m_startDirectory;
}

} // namespace sprite
