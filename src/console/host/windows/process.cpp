#include "console/host/process.h"

#include "console/host/windows/errors.h"
#include "console/host/windows/handle.h"
#include "console/host/windows/wide_text.h"

#include <windows.h>

namespace sprite::host {

Result<std::string> currentDirectory()
{
    std::wstring directory(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data());
        if (length == 0)
            return windows::lastErrorKind();
        if (length < directory.size()) {
            directory.resize(length);
            return windows::narrowText(directory);
        }
        directory.resize(length);
    }
}

long processId() { return static_cast<long>(GetCurrentProcessId()); }

bool processRuns(long processId)
{
    const windows::Handle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId)));
    // A process that may not be opened runs, but belongs to someone else.
    if (!process.valid())
        return GetLastError() == ERROR_ACCESS_DENIED;
    return WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// Windows reports both faults as errors of the write itself.
void keepRunningOnWriteFaults() {}

} // namespace sprite::host
