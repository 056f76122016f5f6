/*
 * Finds the user's temporary folder and makes a new, randomly named folder in it. Both public
 * functions start from the same helper, whose result ends in a separator, so a name can be
 * appended directly.
 */
#include "console/host/private_folder.h"

#include "console/host/windows/errors.h"
#include "console/host/windows/wide_text.h"

#include <windows.h>

#include <random>

namespace sprite::host {

namespace {

// With its separator at the end, as the system gives it.
Result<std::wstring> temporaryFolder()
{
    std::wstring base(MAX_PATH + 1, L'\0');
    // On success the length leaves out the terminating null; a buffer that is too small gives the
    // size needed instead, hence the second test below.
    const DWORD length = GetTempPathW(static_cast<DWORD>(base.size()), base.data());
    if (length == 0 || length > base.size())
        return windows::lastErrorKind();
    base.resize(length);
    return base;
}

} // namespace

std::string systemTemporaryFolder()
{
    auto base = temporaryFolder();
    if (!base)
        return "the temporary folder";
    // A drive root such as "C:\" has three characters and keeps its separator, without which it
    // would no longer name the root.
    if (base->size() > 3 && base->back() == L'\\')
        base->pop_back();
    return windows::narrowText(*base);
}

Result<std::string> makePrivateTemporaryFolder(std::string_view prefix)
{
    auto folder = temporaryFolder();
    if (!folder)
        return folder.error();
    const std::wstring base = *folder;
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // The user's temporary folder is the user's alone; the new folder inherits that.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = base + windows::wideText(std::string(prefix)) + L"-";
        for (int i = 0; i < 6; ++i)
            name += kLetters[random() % 36];
        if (CreateDirectoryW(name.c_str(), nullptr))
            return windows::narrowText(name);
        // Only a name collision is worth another random name; other errors would come back on each
        // attempt.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return windows::lastErrorKind();
    }
    return HostError::AlreadyExists;
}

} // namespace sprite::host
