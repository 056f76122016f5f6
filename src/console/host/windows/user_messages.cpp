#include "console/host/user_messages.h"

#include "console/host/windows/wide_text.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstdlib>

namespace sprite::host {

namespace {

bool g_errorsReachSomeone = false;
UINT g_consoleCodePage = 0;

// A handle that the starter gave: a file, a pipe, or a console, such as the command
// prompt's that the companion passes on. A device that takes everything and shows nothing
// (NUL, or /dev/null under Wine) is nowhere to write.
bool isGiven(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    DWORD mode = 0;
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE ||
           (type == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode));
}

void restoreCodePage()
{
    if (g_consoleCodePage != 0)
        SetConsoleOutputCP(g_consoleCodePage);
}

} // namespace

void connectStandardStreams()
{
    const bool outputGiven = isGiven(STD_OUTPUT_HANDLE);
    const bool errorsGiven = isGiven(STD_ERROR_HANDLE);
    g_errorsReachSomeone = errorsGiven;
    // Attached even when both streams are redirected, so that Ctrl+C and the closing of
    // the console reach the program as they reach a console program.
    // A program that has a console already cannot attach to one (ERROR_ACCESS_DENIED):
    // Wine gives a window program started from a console that console, the companion's
    // as the command prompt's.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return;
    // The texts are UTF-8; the console shows them as such while the program runs and gets
    // its own code page back at the end.
    g_consoleCodePage = GetConsoleOutputCP();
    if (g_consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreCodePage);
    else
        g_consoleCodePage = 0;
    if (!outputGiven && std::freopen("CONOUT$", "w", stdout) != nullptr)
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    if (!errorsGiven && std::freopen("CONOUT$", "w", stderr) != nullptr) {
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
        g_errorsReachSomeone = true;
    }
}

void tellUser(std::string_view text, MessageKind kind)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (g_errorsReachSomeone || kind == MessageKind::Unattended)
        return;
    const std::wstring wide = windows::wideText(text);
    const UINT icon = kind == MessageKind::Refusal ? MB_ICONERROR : MB_ICONWARNING;
    MessageBoxW(nullptr, wide.c_str(), L"sprite-editor", MB_OK | icon | MB_SETFOREGROUND);
}

} // namespace sprite::host
