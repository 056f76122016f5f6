#include "console/host/files.h"

#include "console/host/process.h"
#include "console/host/temporary_name.h"
#include "console/host/windows/errors.h"
#include "console/host/windows/handle.h"
#include "console/host/windows/reserved_names.h"
#include "console/host/windows/wide_text.h"

#include <windows.h>

namespace sprite::host {

using windows::narrowText;
using windows::wideText;

namespace {

// Paths are kept below MAX_PATH (260 characters with the terminating null); the long-path
// form ("\\?\") is not used, so every path the program makes works with every Windows
// program that opens it afterwards.
constexpr std::size_t kLongestPath = MAX_PATH - 1;

Result<std::wstring> fullPathOf(const std::wstring& path)
{
    std::wstring full(MAX_PATH, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0)
        return windows::lastErrorKind();
    if (length > kLongestPath)
        return HostError::NameTooLong;
    full.resize(length);
    return full;
}

std::wstring joined(const std::wstring& directory, const std::wstring& name)
{
    if (!directory.empty() && (directory.back() == L'\\' || directory.back() == L'/'))
        return directory + name;
    return directory + L"\\" + name;
}

// Windows opens a reserved device name in any directory as the device itself.
bool namesDevice(const std::wstring& path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find_first_of(L"\\/", start);
        const std::wstring component = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (windows::isReservedDeviceName(narrowText(component)))
            return true;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return false;
}

// Whether the file is what a killed save leaves: empty (the run was killed before its
// first write, and removing it loses nothing) or beginning with the mark. Read without
// waiting and without sharing anything but reading with other programs.
bool unfinishedSave(const std::wstring& path, std::string_view mark)
{
    const windows::Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK)
        return false;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart == 0)
        return true;
    std::string start(mark.size(), '\0');
    DWORD got = 0;
    if (!ReadFile(file.get(), start.data(), static_cast<DWORD>(start.size()), &got, nullptr))
        return false;
    return got == mark.size() && start == mark;
}

// A run killed while it saved leaves its temporary file behind. The next save of the
// same target removes those whose maker no longer runs: only plain files, named as this
// program names this target's, that are empty or begin as this save's content begins.
void removeStaleTemporaryFiles(const std::wstring& directory, const std::string& targetName, std::string_view mark)
{
    if (mark.empty())
        return;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(joined(directory, L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const long self = processId();
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::optional<long> maker = makerOfTemporaryName(narrowText(found.cFileName), targetName);
        if (!maker || *maker == self || processRuns(*maker))
            continue;
        const std::wstring path = joined(directory, found.cFileName);
        if (unfinishedSave(path, mark))
            DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace

// ---------------------------------------------------------------------------------------

struct Directory::Impl {
    windows::Handle handle;
    std::wstring path; // full path
};

struct ExistingFile::Impl {
    windows::Handle handle;
    std::wstring path;
};

struct DirectWriter::Impl {
    windows::Handle handle;
};

struct ReplacementFile::Impl {
    windows::Handle handle;
    std::wstring path;       // the temporary file
    std::wstring targetPath; // the file it becomes
    // The old file, held open until the moment it is replaced.
    ExistingFile::Impl* replaced = nullptr;
    // What was written, for a file that must be written in place.
    std::string bytes;
    bool committed = false;

    ~Impl()
    {
        handle.reset();
        if (!committed && !path.empty())
            DeleteFileW(path.c_str());
    }
};

Directory::Directory(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}
Directory::~Directory() = default;
Directory::Directory(Directory&&) noexcept = default;
Directory& Directory::operator=(Directory&&) noexcept = default;

ExistingFile::ExistingFile(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}
ExistingFile::~ExistingFile() = default;
ExistingFile::ExistingFile(ExistingFile&&) noexcept = default;
ExistingFile& ExistingFile::operator=(ExistingFile&&) noexcept = default;

DirectWriter::DirectWriter(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}
DirectWriter::~DirectWriter() = default;
DirectWriter::DirectWriter(DirectWriter&&) noexcept = default;
DirectWriter& DirectWriter::operator=(DirectWriter&&) noexcept = default;

ReplacementFile::ReplacementFile(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}
ReplacementFile::~ReplacementFile() = default;
ReplacementFile::ReplacementFile(ReplacementFile&&) noexcept = default;
ReplacementFile& ReplacementFile::operator=(ReplacementFile&&) noexcept = default;

namespace {

// Writes every byte through WriteFile: the bytes go to the disk as they are, where the C
// runtime's text mode would turn each line end into CR CR LF.
Failure writeAll(HANDLE handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr))
            return windows::lastErrorKind();
        if (written == 0)
            return HostError::NoSpace;
        bytes.remove_prefix(written);
    }
    return std::nullopt;
}

} // namespace

Result<Directory> Directory::open(const std::string& path)
{
    auto full = fullPathOf(wideText(path.empty() ? "." : path));
    if (!full)
        return full.error();
    if (namesDevice(*full))
        return HostError::DeviceMissing;
    // Held open without FILE_SHARE_DELETE, so the directory cannot be removed or renamed
    // while a file in it is being written.
    windows::Handle handle(CreateFileW(full->c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid())
        return windows::lastErrorKind();
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle.get(), &information))
        return windows::lastErrorKind();
    if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return HostError::NotADirectory;
    return Directory(std::unique_ptr<Impl>(new Impl{std::move(handle), std::move(*full)}));
}

Result<DirectoryId> Directory::id() const
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(m_impl->handle.get(), &information))
        return windows::lastErrorKind();
    return DirectoryId{information.dwVolumeSerialNumber,
                       (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

Result<OpenedName> Directory::openForWriting(const std::string& name) const
{
    if (windows::isReservedDeviceName(name))
        return HostError::DeviceMissing;
    const std::wstring path = joined(m_impl->path, wideText(name));
    if (path.size() > kLongestPath)
        return HostError::NameTooLong;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    OpenedName opened;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return opened;
        return windows::errorKindOf(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        opened.kind = OpenedName::Kind::Directory;
        return opened;
    }
    // Opening the old file for writing is the honest test of whether it may be replaced
    // (read-only, or open elsewhere without sharing); it is never written through this
    // handle. Others may still read it, but not write it, until it is replaced.
    windows::Handle handle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid())
        return windows::lastErrorKind();
    if (GetFileType(handle.get()) != FILE_TYPE_DISK) {
        opened.kind = OpenedName::Kind::Device;
        opened.device = DirectWriter(std::unique_ptr<DirectWriter::Impl>(new DirectWriter::Impl{std::move(handle)}));
        return opened;
    }
    // A lock that another program holds (LockFileEx) refuses the file like a sharing
    // conflict.
    OVERLAPPED whole{};
    if (!LockFileEx(handle.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
        return windows::lastErrorKind();
    opened.kind = OpenedName::Kind::RegularFile;
    opened.file = ExistingFile(std::unique_ptr<ExistingFile::Impl>(new ExistingFile::Impl{std::move(handle), path}));
    return opened;
}

// Windows has no cheap question for this: a file is made and at once removed again.
Failure Directory::mayCreateFiles() const
{
    static unsigned serial = 0;
    const std::wstring probe = joined(m_impl->path, wideText(temporaryNameFor("probe", processId(), serial++)));
    windows::Handle handle(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!handle.valid())
        return windows::lastErrorKind();
    return std::nullopt;
}

// Windows has links too, but ReplaceFileW replaces the name itself; what is followed
// here is the case: the name as the directory stores it, so that two spellings of one
// existing file are one file.
Result<Location> followLinks(Directory directory, std::string name)
{
    WIN32_FIND_DATAW found;
    const std::wstring path = joined(directory.m_impl->path, wideText(name));
    if (path.find_first_of(L"*?") == std::wstring::npos) {
        HANDLE search = FindFirstFileW(path.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            name = narrowText(found.cFileName);
        }
    }
    return Location{std::move(directory), std::move(name)};
}

Failure DirectWriter::write(std::string_view bytes) { return writeAll(m_impl->handle.get(), bytes); }

Failure DirectWriter::close()
{
    if (!CloseHandle(m_impl->handle.release()))
        return windows::lastErrorKind();
    return std::nullopt;
}

Result<ReplacementFile> ReplacementFile::create(Directory directory, std::string targetName, std::string_view content)
{
    const std::wstring target = joined(directory.m_impl->path, wideText(targetName));
    removeStaleTemporaryFiles(directory.m_impl->path, targetName, content.substr(0, kStaleMarkBytes));
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring path =
            joined(directory.m_impl->path, wideText(temporaryNameFor(targetName, processId(), serial++)));
        if (path.size() > kLongestPath)
            return HostError::NameTooLong;
        windows::Handle handle(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (handle.valid()) {
            auto impl = std::make_unique<Impl>();
            impl->handle = std::move(handle);
            impl->path = path;
            impl->targetPath = target;
            return ReplacementFile(std::move(impl));
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return windows::lastErrorKind();
    }
    return HostError::Other;
}

Failure ReplacementFile::write(std::string_view bytes)
{
    m_impl->bytes.append(bytes);
    return writeAll(m_impl->handle.get(), bytes);
}

// ReplaceFileW gives the new file the old one's access rules and creation time; its
// attributes (hidden, archive, not indexed...) are copied here as well, since Wine's
// ReplaceFileW drops them. Which file is replaced is noted for the commit.
Failure ReplacementFile::keepAttributesOf(const ExistingFile& replaced)
{
    m_impl->replaced = replaced.m_impl.get();
    FILE_BASIC_INFO old{};
    if (!GetFileInformationByHandleEx(replaced.m_impl->handle.get(), FileBasicInfo, &old, sizeof old))
        return windows::lastErrorKind();
    FILE_BASIC_INFO changed{};
    changed.FileAttributes = old.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (changed.FileAttributes == 0)
        changed.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(m_impl->handle.get(), FileBasicInfo, &changed, sizeof changed))
        return windows::lastErrorKind();
    return std::nullopt;
}

namespace {

// Whether another program holds the file open without letting it be deleted (a previewer,
// an indexer, a sync tool reading it), which no rename can replace. The program's own
// handle shares deletion and does not count.
bool heldWithoutDeleteSharing(const std::wstring& path)
{
    windows::Handle probe(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    return !probe.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// The new content over the old through the handle that holds the old file, once the
// content is complete in the temporary file; only its bytes change, not its name or
// attributes.
Failure writeInPlace(HANDLE file, std::string_view bytes)
{
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return windows::lastErrorKind();
    if (Failure failure = writeAll(file, bytes))
        return failure;
    if (!SetEndOfFile(file) || !FlushFileBuffers(file))
        return windows::lastErrorKind();
    return std::nullopt;
}

} // namespace

Failure ReplacementFile::commit()
{
    if (!FlushFileBuffers(m_impl->handle.get()))
        return windows::lastErrorKind();
    // Another program reading the old file keeps it from being replaced, as Linux never
    // would: the file is written in place instead, as on Linux for a file with other
    // names, and the temporary file goes.
    if (m_impl->replaced != nullptr && m_impl->replaced->handle.valid() &&
        heldWithoutDeleteSharing(m_impl->targetPath)) {
        m_impl->handle.reset();
        const Failure failure = writeInPlace(m_impl->replaced->handle.get(), m_impl->bytes);
        m_impl->replaced->handle.reset();
        return failure;
    }
    // Both files must be closed here: ReplaceFileW opens them itself, and a file held open
    // without sharing would refuse it.
    m_impl->handle.reset();
    BOOL replacedOk = FALSE;
    if (m_impl->replaced != nullptr && m_impl->replaced->handle.valid()) {
        m_impl->replaced->handle.reset();
        // Wine's ReplaceFileW needs full paths; both are.
        replacedOk = ReplaceFileW(m_impl->targetPath.c_str(), m_impl->path.c_str(), nullptr,
                                  REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr);
    } else {
        replacedOk = MoveFileExW(m_impl->path.c_str(), m_impl->targetPath.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!replacedOk)
        return windows::lastErrorKind();
    m_impl->committed = true;
    return std::nullopt;
}

Failure ReplacementFile::commitAsNewFile()
{
    if (!FlushFileBuffers(m_impl->handle.get()))
        return windows::lastErrorKind();
    m_impl->handle.reset();
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    if (!MoveFileExW(m_impl->path.c_str(), m_impl->targetPath.c_str(), MOVEFILE_WRITE_THROUGH))
        return windows::lastErrorKind();
    m_impl->committed = true;
    return std::nullopt;
}

} // namespace sprite::host
