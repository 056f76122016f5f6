#include "console/host/files.h"

#include "console/host/posix/errors.h"
#include "console/host/posix/file_descriptor.h"
#include "console/host/process.h"
#include "console/host/temporary_name.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sprite::host {

using posix::FileDescriptor;
using posix::lastErrorKind;

namespace {

constexpr int kMostSymbolicLinks = 40;
constexpr int kMostNameAttempts = 100;

Result<FileDescriptor> openDirectoryAt(const FileDescriptor* base, const std::string& path)
{
    FileDescriptor fd(::openat(base ? base->get() : AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return lastErrorKind();
    return fd;
}

// Writes all bytes, or fails with the kind of the write that failed. A write that takes
// nothing counts as a full disk. A pipe whose reader has gone must not kill the program
// with SIGPIPE, so that signal is held back and swallowed around the write.
Failure writeAll(const FileDescriptor& fd, std::string_view bytes)
{
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written == 0) {
            error = ENOSPC;
            break;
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
    if (error != 0)
        return posix::errorKindOf(error);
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
    struct stat status {};
    if (::fstatat(directoryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return OpenedName{};
        return lastErrorKind();
    }
    OpenedName opened;
    if (S_ISDIR(status.st_mode)) {
        opened.kind = OpenedName::Kind::Directory;
    } else if (S_ISREG(status.st_mode)) {
        // Opening the old file for writing is the honest test of whether it may be
        // replaced (read-only, busy executable); it is never written through this.
        FileDescriptor fd(::openat(directoryFd, name.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd.valid())
            return lastErrorKind();
        // Further kinds of lock would be checked here, on the opened file.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            return lastErrorKind();
        opened.kind = OpenedName::Kind::RegularFile;
        opened.file = ExistingFile(std::make_unique<ExistingFile::Impl>(ExistingFile::Impl{std::move(fd), status}));
    } else {
        // A device or a pipe cannot be replaced: it is written directly. Opening without
        // waiting keeps a pipe without a reader from hanging the program.
        FileDescriptor fd(::openat(directoryFd, name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid())
            return lastErrorKind();
        const int flags = ::fcntl(fd.get(), F_GETFL);
        if (flags >= 0)
            ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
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
        std::array<char, PATH_MAX> target{};
        const ssize_t length =
            ::readlinkat(directory.m_impl->fd.get(), name.c_str(), target.data(), target.size() - 1);
        if (length < 0) {
            if (errno == EINVAL || errno == ENOENT)
                break;
            return lastErrorKind();
        }
        if (hops == kMostSymbolicLinks)
            return HostError::Other;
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
Result<ReplacementFile> ReplacementFile::create(Directory directory, std::string targetName)
{
    static unsigned serial = 0;
    const int directoryFd = directory.m_impl->fd.get();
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

Failure ReplacementFile::write(std::string_view bytes) { return writeAll(m_impl->fd, bytes); }

Failure ReplacementFile::keepAttributesOf(const ExistingFile& replaced)
{
    // Access lists and extended attributes would be copied here too.
    const struct stat& status = replaced.m_impl->status;
    // The owner can only be kept where the system allows it; the permissions can.
    if (::fchown(m_impl->fd.get(), status.st_uid, status.st_gid) != 0) {
    }
    if (::fchmod(m_impl->fd.get(), status.st_mode & 07777) != 0)
        return lastErrorKind();
    return std::nullopt;
}

Failure ReplacementFile::commit()
{
    if (::fsync(m_impl->fd.get()) != 0)
        return lastErrorKind();
    const int directoryFd = m_impl->directory.m_impl->fd.get();
    if (::renameat(directoryFd, m_impl->temporaryName.c_str(), directoryFd, m_impl->targetName.c_str()) != 0)
        return lastErrorKind();
    m_impl->temporaryName.clear();
    // The rename is only safe from a power cut once the directory is on the disk. A file
    // system that cannot flush a directory says so with EINVAL and needs no flush.
    if (::fsync(directoryFd) != 0 && errno != EINVAL)
        return HostError::IoError;
    return std::nullopt;
}

} // namespace sprite::host
