/*
 * Writes bytes to a file that must not exist yet, and makes a directory together with its missing
 * parents. Both functions turn the UTF-8 path into UTF-16 first and return an empty Failure on
 * success.
 */
#include "console/host/new_file.h"

#include "console/host/windows/errors.h"
#include "console/host/windows/handle.h"
#include "console/host/windows/wide_text.h"

#include <windows.h>

namespace sprite::host {

Failure writeNewFile(const std::string& path, std::string_view bytes)
{
    const std::wstring name = windows::wideText(path);
    // CREATE_NEW fails if the name is taken, and that return comes before the deletion below, so a
    // file that was already there is neither overwritten nor removed.
    windows::Handle file(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return windows::lastErrorKind();
    Failure failure;
    // Through WriteFile, so that the bytes reach the disk as they are.
    while (!failure && !bytes.empty()) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, so longer data goes out in pieces of at most 1 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr))
            failure = windows::lastErrorKind();
        else if (written == 0)
            failure = HostError::NoSpace;
        else
            bytes.remove_prefix(written);
    }
    if (!failure && !FlushFileBuffers(file.get()))
        failure = windows::lastErrorKind();
    if (!failure && !CloseHandle(file.release()))
        failure = windows::lastErrorKind();
    // The file was opened without sharing, so a handle still open would make the deletion of the
    // partial file fail.
    if (failure) {
        file.reset();
        DeleteFileW(name.c_str());
    }
    return failure;
}

// Windows gives a directory made in the user's own profile to that user alone already.
Failure makeDirectories(const std::string& path)
{
    const std::wstring name = windows::wideText(path);
    // For "C:\a\b" the prefixes are "C:", "C:\a" and the whole name, which npos yields last.
    for (std::size_t end = name.find_first_of(L"\\/", 1);; end = name.find_first_of(L"\\/", end + 1)) {
        const std::wstring part = name.substr(0, end);
        // "C:" and "\\server" are no directories to make.
        const bool root = part.empty() || (part.size() == 2 && part[1] == L':');
        // A refused parent may well exist already, so the attributes of the full path decide at
        // the end.
        if (!root && !CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS &&
            GetLastError() != ERROR_ACCESS_DENIED)
            return windows::lastErrorKind();
        if (end == std::wstring::npos)
            break;
    }
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return windows::lastErrorKind();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return HostError::Other;
    return std::nullopt;
}

} // namespace sprite::host
