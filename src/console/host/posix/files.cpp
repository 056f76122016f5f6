#include "console/host/files.h"

#include "console/host/posix/errors.h"
#include "console/host/posix/file_descriptor.h"
#include "console/host/process.h"
#include "console/host/temporary_name.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace sprite::host {

using posix::FileDescriptor;
using posix::lastErrorKind;

namespace {

constexpr int kMostSymbolicLinks = 40;
constexpr int kMostNameAttempts = 100;
// How long a device or a pipe may take no data before the write fails.
constexpr int kDeviceStallMs = 2000;

Result<FileDescriptor> openDirectoryAt(const FileDescriptor* base, const std::string& path)
{
    FileDescriptor fd(::openat(base ? base->get() : AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return lastErrorKind();
    return fd;
}

// Writes all bytes, or fails with the kind of the write that failed. A write that takes
// nothing counts as a full disk. A pipe whose reader has gone must not kill the program
// with SIGPIPE, so that signal is held back and swallowed around the write. A device or
// a pipe is open without waiting: while it takes nothing the write waits for room, but
// no longer than kDeviceStallMs without progress, so that a reader that stopped reading
// fails the save instead of freezing the program.
Failure writeAll(const FileDescriptor& fd, std::string_view bytes)
{
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    int error = 0;
    bool stalled = false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written == 0) {
            error = ENOSPC;
            break;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd room{fd.get(), POLLOUT, 0};
            int ready = 0;
            do {
                ready = ::poll(&room, 1, kDeviceStallMs);
            } while (ready < 0 && errno == EINTR);
            if (ready <= 0) {
                stalled = ready == 0;
                error = ready == 0 ? EIO : errno;
                break;
            }
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    if (error == EPIPE) {
        const timespec noWait{};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (stalled)
        return HostError::IoError;
    if (error != 0)
        return posix::errorKindOf(error);
    return std::nullopt;
}

// Another program's lock on the file, of any kind it may have taken, refuses the save:
// a whole-file flock, and a write lock on any part of it, POSIX (fcntl) or
// open-file-description. The flock is taken and held until the file has been replaced;
// a query for a read lock over the whole file finds any write lock of the other two kinds.
Failure refuseIfLocked(const FileDescriptor& fd)
{
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return lastErrorKind();
    struct flock query {};
    query.l_type = F_RDLCK;
    query.l_whence = SEEK_SET;
    query.l_start = 0;
    query.l_len = 0;
    if (::fcntl(fd.get(), F_OFD_GETLK, &query) == 0 && query.l_type != F_UNLCK)
        return HostError::InUse;
    return std::nullopt;
}

// The extended attributes that go with a file's content and its access: the user's own
// (user.*) and the access list (system.posix_acl_access). False when one of them could
// not be copied.
bool copyKeptAttributes(const FileDescriptor& from, const FileDescriptor& to)
{
    const ssize_t listBytes = ::flistxattr(from.get(), nullptr, 0);
    if (listBytes <= 0)
        return listBytes == 0 || errno == ENOTSUP || errno == EACCES || errno == EPERM;
    std::string names(static_cast<std::size_t>(listBytes), '\0');
    const ssize_t got = ::flistxattr(from.get(), names.data(), names.size());
    if (got < 0)
        return false;
    names.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (name.rfind("user.", 0) != 0 && name != "system.posix_acl_access")
            continue;
        const ssize_t valueBytes = ::fgetxattr(from.get(), name.c_str(), nullptr, 0);
        if (valueBytes < 0)
            return false;
        std::string value(static_cast<std::size_t>(valueBytes), '\0');
        const ssize_t read = ::fgetxattr(from.get(), name.c_str(), value.data(), value.size());
        if (read < 0 || ::fsetxattr(to.get(), name.c_str(), value.data(), static_cast<std::size_t>(read), 0) != 0)
            return false;
    }
    return true;
}

// Writes the content over the file from its start, cuts it to the content's length and
// flushes it.
Failure writeInPlace(const FileDescriptor& fd, std::string_view content)
{
    if (::lseek(fd.get(), 0, SEEK_SET) != 0)
        return lastErrorKind();
    if (const Failure failure = writeAll(fd, content))
        return failure;
    if (::ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0 || ::fsync(fd.get()) != 0)
        return lastErrorKind();
    return std::nullopt;
}

// The links are followed here rather than by the kernel, so the kernel's rule for links
// in shared folders (fs.protected_symlinks) is applied here too: in a sticky directory
// that everyone may write to, a link is followed only when it belongs to this user or to
// the directory's owner. Otherwise another user could plant a link there that turns a
// save onto a file of the user's own.
Failure refuseProtectedLink(const FileDescriptor& directory, const std::string& name)
{
    struct stat link {};
    if (::fstatat(directory.get(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode))
        return std::nullopt;
    struct stat folder {};
    if (::fstat(directory.get(), &folder) != 0)
        return lastErrorKind();
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid)
        return HostError::AccessDenied;
    return std::nullopt;
}

// Whether the file is what a killed save leaves: a regular file of this user that is
// empty (the run was killed before its first write, and removing it loses nothing) or
// begins with the mark. Read without following a link and without waiting on a pipe or
// a device.
bool unfinishedSaveOfOurs(int directoryFd, const char* name, std::string_view mark)
{
    const FileDescriptor fd(
        ::openat(directoryFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    if (status.st_size == 0)
        return true;
    std::string start(mark.size(), '\0');
    std::size_t got = 0;
    while (got < start.size()) {
        const ssize_t read = ::read(fd.get(), start.data() + got, start.size() - got);
        if (read > 0)
            got += static_cast<std::size_t>(read);
        else if (read == 0 || errno != EINTR)
            break;
    }
    return got == mark.size() && start == mark;
}

// A run killed while it saved leaves its temporary file behind. The next save of the
// same target removes those whose maker no longer runs, when they are regular files of
// this user that are empty or begin as this save's content begins: what such a run had
// started to write. A name alone proves nothing (a user may name a file of their own anything), so
// a file that fails any of these is left alone. A file made on another machine that
// shares the directory, by a process whose number happens to be free here, is removed
// too; it is never more than an unfinished copy of a save of the same file.
void removeStaleTemporaryFiles(const FileDescriptor& directory, const std::string& targetName, std::string_view mark)
{
    if (mark.empty())
        return;
    // The listing gets a descriptor of its own, which closedir closes.
    const int listing = ::openat(directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    const long self = processId();
    while (const dirent* entry = ::readdir(entries)) {
        const std::optional<long> maker = makerOfTemporaryName(entry->d_name, targetName);
        if (!maker || *maker == self || processRuns(*maker))
            continue;
        if (unfinishedSaveOfOurs(directory.get(), entry->d_name, mark))
            ::unlinkat(directory.get(), entry->d_name, 0);
    }
    ::closedir(entries);
}

// The rename is only safe from a power cut once the directory is on the disk. A file
// system that cannot flush a directory says so with EINVAL and needs no flush.
Failure flushDirectory(int directoryFd)
{
    if (::fsync(directoryFd) != 0 && errno != EINVAL)
        return HostError::IoError;
    return std::nullopt;
}

} // namespace

struct Directory::Impl {
    FileDescriptor fd;
};

struct ExistingFile::Impl {
    // Held open, and with it the lock, until the file has been replaced.
    FileDescriptor fd;
    struct stat status {};
};

struct DirectWriter::Impl {
    FileDescriptor fd;
};

struct ReplacementFile::Impl {
    Directory directory;
    std::string targetName;
    std::string temporaryName; // empty once committed
    FileDescriptor fd;
    std::string content;    // also written in place when the file must keep its inode
    FileDescriptor inPlace; // the replaced file, when it is written in place

    Impl(Directory directory, std::string targetName, std::string temporaryName, FileDescriptor fd)
        : directory(std::move(directory))
        , targetName(std::move(targetName))
        , temporaryName(std::move(temporaryName))
        , fd(std::move(fd))
    {
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl()
    {
        if (!temporaryName.empty())
            ::unlinkat(directory.m_impl->fd.get(), temporaryName.c_str(), 0);
    }
};

// ---------------------------------------------------------------------------------------
// Ownership: every type hands its descriptors on when moved and closes them when it goes.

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

// ---------------------------------------------------------------------------------------
// Directories and names

Result<Directory> Directory::open(const std::string& path)
{
    auto fd = openDirectoryAt(nullptr, path);
    if (!fd)
        return fd.error();
    return Directory(std::make_unique<Impl>(Impl{std::move(*fd)}));
}

Result<DirectoryId> Directory::id() const
{
    struct stat status {};
    if (::fstat(m_impl->fd.get(), &status) != 0)
        return lastErrorKind();
    return DirectoryId{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

Result<OpenedName> Directory::openForWriting(const std::string& name) const
{
    const int directoryFd = m_impl->fd.get();
    struct stat named {};
    if (::fstatat(directoryFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return OpenedName{};
        return lastErrorKind();
    }
    OpenedName opened;
    if (S_ISDIR(named.st_mode)) {
        opened.kind = OpenedName::Kind::Directory;
        return opened;
    }
    // Opened without waiting, and judged by what was opened: the name may have been
    // swapped for a pipe since it was looked at, and opening a pipe for writing would
    // otherwise wait for a reader. Opening the old file for writing is also the honest
    // test of whether it may be replaced (read-only, busy executable); a regular file is
    // never written through this descriptor.
    FileDescriptor fd(::openat(directoryFd, name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return lastErrorKind();
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return lastErrorKind();
    if (S_ISREG(status.st_mode)) {
        if (const Failure locked = refuseIfLocked(fd))
            return *locked;
        opened.kind = OpenedName::Kind::RegularFile;
        opened.file = ExistingFile(std::make_unique<ExistingFile::Impl>(ExistingFile::Impl{std::move(fd), status}));
    } else {
        // A device or a pipe cannot be replaced: it is written directly, and stays
        // non-blocking so that a reader that stops reading cannot freeze the program.
        opened.kind = OpenedName::Kind::Device;
        opened.device = DirectWriter(std::make_unique<DirectWriter::Impl>(DirectWriter::Impl{std::move(fd)}));
    }
    return opened;
}

Failure Directory::mayCreateFiles() const
{
    // The system's own permission check, with the rights the files would be created
    // with; it sees read-only mounts, immutable directories and access lists.
    if (::faccessat(m_impl->fd.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return lastErrorKind();
    return std::nullopt;
}

Result<Location> followLinks(Directory directory, std::string name)
{
    for (int hops = 0;; ++hops) {
        if (const Failure refused = refuseProtectedLink(directory.m_impl->fd, name))
            return *refused;
        std::array<char, PATH_MAX> target{};
        const ssize_t length = ::readlinkat(directory.m_impl->fd.get(), name.c_str(), target.data(), target.size() - 1);
        if (length < 0) {
            if (errno == EINVAL || errno == ENOENT)
                break;
            return lastErrorKind();
        }
        if (hops == kMostSymbolicLinks)
            return HostError::LinkLoop;
        std::string link(target.data(), static_cast<std::size_t>(length));
        while (link.size() > 1 && link.back() == '/') {
            // A link to a directory with a trailing "/": still a directory.
            link.pop_back();
        }
        const auto slash = link.rfind('/');
        const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : link.substr(0, slash);
        auto next = openDirectoryAt(link[0] == '/' ? nullptr : &directory.m_impl->fd, parent);
        if (!next)
            return next.error();
        directory.m_impl->fd = std::move(*next);
        name = slash == std::string::npos ? link : link.substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            return HostError::Other;
    }
    return Location{std::move(directory), std::move(name)};
}

// ---------------------------------------------------------------------------------------
// Writing

Failure DirectWriter::write(std::string_view bytes) { return writeAll(m_impl->fd, bytes); }

Failure DirectWriter::close()
{
    if (const int error = m_impl->fd.close(); error != 0)
        return posix::errorKindOf(error);
    return std::nullopt;
}

// The temporary file is an ordinary named file, created exclusively. That works on every
// file system (unnamed temporary files are missing on network, FUSE and many removable
// file systems, and naming one later needs /proc or a privilege), and its name, made
// from the target's, tells a person what a file left by a killed run belongs to.
Result<ReplacementFile> ReplacementFile::create(Directory directory, std::string targetName, std::string_view content)
{
    static unsigned serial = 0;
    const int directoryFd = directory.m_impl->fd.get();
    removeStaleTemporaryFiles(directory.m_impl->fd, targetName, content.substr(0, kStaleMarkBytes));
    for (int attempt = 0; attempt < kMostNameAttempts; ++attempt) {
        std::string name = temporaryNameFor(targetName, processId(), serial++);
        FileDescriptor fd(::openat(directoryFd, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
        if (fd.valid())
            return ReplacementFile(
                std::make_unique<Impl>(std::move(directory), std::move(targetName), std::move(name), std::move(fd)));
        if (errno != EEXIST)
            return lastErrorKind();
    }
    return HostError::Other;
}

Failure ReplacementFile::write(std::string_view bytes)
{
    m_impl->content.append(bytes);
    return writeAll(m_impl->fd, bytes);
}

// What a careful editor keeps of the file it replaces: the permissions, the owner and
// group where the system lets this user give them, the access list and the user's
// extended attributes. A file with other names (hard links), or whose owner, group,
// access list or attributes cannot be given to a new file, keeps its own inode instead:
// the new content is written into it, once it is safely in the temporary file.
Failure ReplacementFile::keepAttributesOf(const ExistingFile& replaced)
{
    const struct stat& status = replaced.m_impl->status;
    const int fd = m_impl->fd.get();
    bool inPlace = status.st_nlink > 1;
    if (!inPlace && ::fchown(fd, status.st_uid, status.st_gid) != 0)
        inPlace = true;
    if (::fchmod(fd, status.st_mode & 07777) != 0)
        return lastErrorKind();
    // After the permissions: setting an access list sets the group bits from its mask.
    if (!inPlace && !copyKeptAttributes(replaced.m_impl->fd, m_impl->fd))
        inPlace = true;
    if (inPlace) {
        m_impl->inPlace = FileDescriptor(::fcntl(replaced.m_impl->fd.get(), F_DUPFD_CLOEXEC, 0));
        if (!m_impl->inPlace.valid())
            return lastErrorKind();
    }
    return std::nullopt;
}

Failure ReplacementFile::commit()
{
    if (::fsync(m_impl->fd.get()) != 0)
        return lastErrorKind();
    const int directoryFd = m_impl->directory.m_impl->fd.get();
    if (m_impl->inPlace.valid()) {
        // The complete content is on the disk in the temporary file; should writing it
        // in place fail, that file stays as the copy to recover from.
        if (const Failure failure = writeInPlace(m_impl->inPlace, m_impl->content)) {
            m_impl->temporaryName.clear();
            return failure;
        }
        ::unlinkat(directoryFd, m_impl->temporaryName.c_str(), 0);
        m_impl->temporaryName.clear();
        return std::nullopt;
    }
    if (::renameat(directoryFd, m_impl->temporaryName.c_str(), directoryFd, m_impl->targetName.c_str()) != 0)
        return lastErrorKind();
    m_impl->temporaryName.clear();
    return flushDirectory(directoryFd);
}

Failure ReplacementFile::commitAsNewFile()
{
    if (::fsync(m_impl->fd.get()) != 0)
        return lastErrorKind();
    const int directoryFd = m_impl->directory.m_impl->fd.get();
    const char* temporary = m_impl->temporaryName.c_str();
    const char* target = m_impl->targetName.c_str();
    if (::renameat2(directoryFd, temporary, directoryFd, target, RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return lastErrorKind();
        // A file system without the exclusive rename: a second name, which cannot take
        // the place of another file, and then the temporary name goes.
        if (::linkat(directoryFd, temporary, directoryFd, target, 0) != 0)
            return lastErrorKind();
        ::unlinkat(directoryFd, temporary, 0);
    }
    m_impl->temporaryName.clear();
    return flushDirectory(directoryFd);
}

} // namespace sprite::host
