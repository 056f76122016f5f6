#include "console/host/environment.h"

#include "console/host/windows/wide_text.h"

#include <windows.h>

namespace sprite::host {

// Read as UTF-16 and handed on as UTF-8, so that a value in any language arrives whole
// whatever the system's code page.
std::optional<std::string> environmentVariable(const std::string& name)
{
    const std::wstring wideName = windows::wideText(name);
    std::wstring value(64, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0)
            return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>(std::string());
        if (length < value.size()) {
            value.resize(length);
            return windows::narrowText(value);
        }
        value.resize(length);
    }
}

} // namespace sprite::host
