#include "console/host/paths.h"

#include "console/host/environment.h"
#include "console/host/windows/errors.h"
#include "console/host/windows/wide_text.h"

#include <windows.h>

namespace sprite::host {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

std::string joinPath(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    // "C:" names the current directory of drive C, to which a name is added as it is.
    const bool bareDrive = path.size() == 2 && path[1] == ':';
    if (!path.empty() && !isSeparator(path.back()) && !bareDrive)
        path += '\\';
    return path += name;
}

PathParts splitPath(std::string_view path)
{
    const std::size_t separator = path.find_last_of("\\/");
    const bool drive = path.size() >= 2 && path[1] == ':';
    if (separator == std::string_view::npos) {
        if (drive)
            return {std::string(path.substr(0, 2)), std::string(path.substr(2))};
        return {".", std::string(path)};
    }
    // The root of the path stays with its separator: "\" and "C:\" are directories, "" is not.
    const bool root = separator == 0 || (drive && separator == 2);
    return {std::string(path.substr(0, root ? separator + 1 : separator)), std::string(path.substr(separator + 1))};
}

Result<std::string> stateDirectory(std::string_view programName)
{
    const auto local = environmentVariable("LOCALAPPDATA");
    if (!local || local->empty())
        return HostError::NotFound;
    return joinPath(*local, programName);
}

// Windows gives a directory made in the user's own profile to that user alone already.
Failure makeDirectories(const std::string& path)
{
    const std::wstring name = windows::wideText(path);
    for (std::size_t end = name.find_first_of(L"\\/", 1);; end = name.find_first_of(L"\\/", end + 1)) {
        const std::wstring part = name.substr(0, end);
        // "C:" and "\\server" are no directories to make.
        const bool root = part.empty() || (part.size() == 2 && part[1] == L':');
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
        return HostError::NotADirectory;
    return std::nullopt;
}

} // namespace sprite::host
