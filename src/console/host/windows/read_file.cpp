#include "console/host/read_file.h"

#include "console/host/windows/errors.h"
#include "console/host/windows/handle.h"
#include "console/host/windows/reserved_names.h"
#include "console/host/windows/wide_text.h"

#include <windows.h>

#include <algorithm>

namespace sprite::host {

Result<std::string> readWholeFile(const std::string& name, std::size_t maxBytes)
{
    // A device name (CON, NUL, COM1...) would open the device, which may wait for input.
    // The name's last part is taken from the UTF-8 text itself: std::filesystem would
    // read a narrow name in the ANSI code page.
    const std::size_t separator = name.find_last_of("\\/:");
    if (windows::isReservedDeviceName(separator == std::string::npos ? name : name.substr(separator + 1)))
        return HostError::NotARegularFile;
    const std::wstring path = windows::wideText(name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return windows::lastErrorKind();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return HostError::IsADirectory;
    const windows::Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return windows::lastErrorKind();
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return HostError::NotARegularFile;

    // One byte beyond the bound tells a file that is too large, whatever its size says
    // (a file may grow while it is read). The buffer starts at the size the file has and
    // grows only as a growing file needs, so a small file under a bound of megabytes does
    // not cost the bound's memory.
    const std::size_t limit = maxBytes + 1;
    LARGE_INTEGER fileSize{};
    const auto size =
        GetFileSizeEx(file.get(), &fileSize) && fileSize.QuadPart > 0 ? static_cast<std::size_t>(fileSize.QuadPart) : 0;
    std::string bytes(std::min(size, maxBytes) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used == limit)
                break;
            bytes.resize(std::min(used * 2, limit));
        }
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - used, 1u << 30));
        if (!ReadFile(file.get(), bytes.data() + used, want, &got, nullptr))
            return windows::lastErrorKind();
        if (got == 0)
            break;
        used += got;
    }
    bytes.resize(used);
    return bytes;
}

} // namespace sprite::host
