#include "console/host/command_runner.h"

#include "console/host/windows/errors.h"
#include "console/host/windows/handle.h"
#include "console/host/windows/wide_text.h"

#include <windows.h>

namespace sprite::host {

namespace {

// One argument as the C runtime of the started program splits it again: quoted when it
// holds a blank, a tab or a quote, with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text.push_back(c);
    }
    text.append(2 * backslashes, L'\\');
    text.push_back(L'"');
    return text;
}

// The interpreter writes to a pipe in its console's code page, which is the system's OEM
// code page (437, 850...): the program's own code page, UTF-8 by its manifest, is not the
// interpreter's.
std::string textFromConsoleCodePage(const std::string& bytes)
{
    DWORD codePage = CP_OEMCP;
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTCODEPAGE | LOCALE_RETURN_NUMBER,
                   reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t));
    if (bytes.empty())
        return bytes;
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (size <= 0)
        return bytes;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
    return windows::narrowText(wide);
}

} // namespace

Result<std::string> runCaptured(const std::vector<std::string>& arguments)
{
    std::wstring commandLine;
    for (const std::string& argument : arguments) {
        if (!commandLine.empty())
            commandLine.push_back(L' ');
        commandLine += quoted(windows::wideText(argument));
    }

    // Only the pipe's writing end and the empty input are inherited by the child.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        return windows::lastErrorKind();
    windows::Handle reader(readEnd);
    windows::Handle writer(writeEnd);
    SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);
    windows::Handle input(
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = writer.get();
    startup.hStdError = writer.get();
    PROCESS_INFORMATION process{};
    // The program has no console of its own; without CREATE_NO_WINDOW the interpreter
    // would open one and flash it on the screen.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return windows::lastErrorKind();
    windows::Handle child(process.hProcess);
    windows::Handle(process.hThread).reset();
    // The child holds its own copy now; ours must go, or the pipe never reports its end.
    writer.reset();
    input.reset();

    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(reader.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    WaitForSingleObject(child.get(), INFINITE);
    return textFromConsoleCodePage(output);
}

} // namespace sprite::host
