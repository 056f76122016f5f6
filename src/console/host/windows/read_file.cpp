#include "console/host/read_file.h"

#include "console/host/windows/handle.h"
#include "console/host/windows/reserved_names.h"
#include "console/host/windows/wide_text.h"

#include <windows.h>

#include <filesystem>

namespace sprite::host {

namespace {

// Windows' own words for the error, without the line end it puts after them.
FileContents failed(DWORD error)
{
    FileContents contents;
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    contents.failure = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    while (!contents.failure.empty() && (contents.failure.back() == '\n' || contents.failure.back() == '\r' ||
                                         contents.failure.back() == ' ' || contents.failure.back() == '.'))
        contents.failure.pop_back();
    return contents;
}

FileContents refused(const char* reason)
{
    FileContents contents;
    contents.failure = reason;
    return contents;
}

} // namespace

FileContents readWholeFile(const std::string& name, std::size_t maxBytes)
{
    // A device name (CON, NUL, COM1...) would open the device, which may wait for input.
    if (windows::isReservedDeviceName(std::filesystem::path(name).filename().string()))
        return refused("not a regular file");
    const std::wstring path = windows::wideText(name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return failed(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return refused("Is a directory");
    const windows::Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return failed(GetLastError());
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return refused("not a regular file");

    // One byte beyond the bound tells a file that is too large, whatever its size says
    // (a file may grow while it is read).
    FileContents contents;
    contents.bytes.resize(maxBytes + 1);
    std::size_t used = 0;
    while (used < contents.bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(contents.bytes.size() - used, 1u << 30));
        if (!ReadFile(file.get(), contents.bytes.data() + used, want, &got, nullptr))
            return failed(GetLastError());
        if (got == 0)
            break;
        used += got;
    }
    contents.bytes.resize(used);
    return contents;
}

} // namespace sprite::host
