#include "console/output_files.h"

#include "console/run_time_error.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sprite {

namespace {

constexpr int kHighestChannel = 255;
constexpr std::size_t kBufferBytes = 512;
constexpr int kMostSymbolicLinks = 40;

// The devices of the system the program was made for; "NAME:" names one of them.
constexpr std::array<std::string_view, 9> kDeviceNames = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                          "LPT1", "LPT2", "LPT3", "PIPE"};
constexpr std::string_view kRefusedCharacters = "\"+,:;<=>[]|*?";

bool hasDrive(std::string_view name)
{
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// A name split into its components after "." and ".." are resolved on the text alone,
// as the system the program was made for resolves them. A leading ".." of a relative
// name stays: it leaves the current directory.
struct LexicalPath {
    bool absolute = false;
    std::vector<std::string> components;
    bool endsInSeparator = false;
};

LexicalPath resolveLexically(std::string_view name)
{
    LexicalPath path;
    if (hasDrive(name))
        name.remove_prefix(2);
    path.absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    path.endsInSeparator = !name.empty() && (name.back() == '/' || name.back() == '\\');
    std::string component;
    auto finish = [&] {
        if (component == "..") {
            if (!path.components.empty() && path.components.back() != "..")
                path.components.pop_back();
            else if (!path.absolute)
                path.components.push_back(component);
        } else if (!component.empty() && component != ".") {
            path.components.push_back(component);
        }
        component.clear();
    };
    for (char c : name) {
        // "\" separates directories in the names the program's users know; a file name
        // with a backslash in it is so unusual here that serving the familiar meaning wins.
        if (c == '/' || c == '\\')
            finish();
        else
            component.push_back(c);
    }
    // A last component of "." or ".." names a directory, like a trailing separator.
    if (component == "." || component == "..")
        path.endsInSeparator = true;
    finish();
    return path;
}

std::string joinComponents(const LexicalPath& path, std::size_t count)
{
    std::string text = path.absolute ? "/" : "";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += '/';
        text += path.components[i];
    }
    if (text.empty())
        text = ".";
    return text;
}

[[noreturn]] void fail(int number) { throw RunTimeError(number); }

// What opening or creating fails with, as the program's error numbers.
int openErrorNumber(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return errors::PathNotFound;
    case ENAMETOOLONG: return errors::BadFileName;
    case EMFILE:
    case ENFILE: return errors::TooManyFiles;
    case ETXTBSY:
    case EWOULDBLOCK:
    case EBUSY: return errors::PermissionDenied;
    case ENXIO:
    case ENODEV: return errors::DeviceUnavailable;
    case ENOSPC:
    case EDQUOT: return errors::DiskFull;
    case ENOMEM: return errors::OutOfMemory;
    default: return errors::PathFileAccessError; // EACCES, EPERM, EROFS, EISDIR, ELOOP...
    }
}

// What writing, flushing or renaming fails with. A device that refuses data is a
// device error; a file system that does is an access error.
int writeErrorNumber(int error, bool device)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errors::DiskFull;
    case ETXTBSY:
    case EWOULDBLOCK:
    case EBUSY: return errors::PermissionDenied;
    case EIO:
    case EPIPE:
    case ENXIO: return errors::DeviceIoError;
    default: return device ? errors::DeviceIoError : errors::PathFileAccessError;
    }
}

void closeQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The identity of a file for the "already open on another channel" check: its
// directory and its name there, after symbolic links are followed. Works for a file
// that does not exist yet, which a channel's file never does until it is closed.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct Channel {
    FileIdentity identity;
    int directoryFd = -1;
    std::string targetName;
    // The existing target: held open for its lock while the new content is written, or,
    // for a device, written to directly.
    int targetFd = -1;
    int writeFd = -1;
    bool direct = false;
    bool anonymousTemp = false;
    std::string tempName; // when the file system cannot make an unnamed file
    std::optional<struct stat> replaced;
    std::string buffer;
};

// Closes what the channel holds open and removes its temporary file, so the target stays
// exactly as it was.
void discardChannel(Channel& channel) noexcept
{
    if (!channel.tempName.empty())
        ::unlinkat(channel.directoryFd, channel.tempName.c_str(), 0);
    if (channel.writeFd != channel.targetFd)
        closeQuietly(channel.writeFd);
    closeQuietly(channel.targetFd);
    closeQuietly(channel.directoryFd);
}

// Writes all bytes, or returns the errno of the write that failed. A write that takes
// nothing counts as a full disk. A pipe whose reader has gone must not kill the program
// with SIGPIPE, so that signal is held back and swallowed around the write.
int writeAll(int fd, std::string_view bytes)
{
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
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
    return error;
}

} // namespace

int checkOutputFileName(std::string_view name)
{
    if (name.empty())
        return errors::BadFileNameOrNumber;
    if (name.size() >= 5 && name[4] == ':') {
        std::string device;
        for (char c : name.substr(0, 4))
            device.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        for (std::string_view known : kDeviceNames)
            if (device == known)
                return errors::DeviceUnavailable;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c >= 127)
            return errors::BadFileName;
        if (c == ':' && i == 1 && hasDrive(name))
            continue;
        if (kRefusedCharacters.find(static_cast<char>(c)) != std::string_view::npos)
            return errors::BadFileName;
    }
    const LexicalPath path = resolveLexically(name);
    std::size_t length = path.absolute ? 1 : 0;
    for (const std::string& component : path.components) {
        if (component != ".." && component.find('.') != component.rfind('.'))
            return errors::BadFileName;
        if (component.size() > NAME_MAX)
            return errors::BadFileName;
        length += component.size() + 1;
    }
    if (length >= PATH_MAX)
        return errors::BadFileName;
    return 0;
}

struct OutputFiles::Impl {
    std::array<std::optional<Channel>, kHighestChannel + 1> channels;

    Channel& openChannel(int number)
    {
        if (number < 1 || number > kHighestChannel || !channels[static_cast<std::size_t>(number)])
            fail(errors::BadFileNameOrNumber);
        return *channels[static_cast<std::size_t>(number)];
    }

    // Closes the channel's files and frees it, leaving the target exactly as it was.
    void abandon(int number) noexcept
    {
        auto& slot = channels[static_cast<std::size_t>(number)];
        if (!slot)
            return;
        discardChannel(*slot);
        slot.reset();
    }

    [[noreturn]] void abandonAndFail(int number, int errorNumber)
    {
        abandon(number);
        fail(errorNumber);
    }

    void flush(int number, Channel& channel)
    {
        if (channel.buffer.empty())
            return;
        if (const int error = writeAll(channel.writeFd, channel.buffer); error != 0)
            abandonAndFail(number, writeErrorNumber(error, channel.direct));
        channel.buffer.clear();
    }

    // Puts the finished temporary file in the target's place.
    void commit(int number, Channel& channel)
    {
        if (::fsync(channel.writeFd) != 0)
            abandonAndFail(number, writeErrorNumber(errno, false));
        if (channel.replaced) {
            // The owner can only be kept where the system allows it; the permissions can.
            if (::fchown(channel.writeFd, channel.replaced->st_uid, channel.replaced->st_gid) != 0) {
            }
            if (::fchmod(channel.writeFd, channel.replaced->st_mode & 07777) != 0)
                abandonAndFail(number, writeErrorNumber(errno, false));
        }
        if (channel.anonymousTemp)
            linkAnonymousTemp(number, channel);
        if (::renameat(channel.directoryFd, channel.tempName.c_str(), channel.directoryFd,
                       channel.targetName.c_str()) != 0)
            abandonAndFail(number, writeErrorNumber(errno, false));
        channel.tempName.clear();
        // The rename is only safe from a power cut once the directory is on the disk.
        if (::fsync(channel.directoryFd) != 0 && errno != EINVAL)
            abandonAndFail(number, errors::DeviceIoError);
    }

    // An unnamed file gets a name only now, so that a run killed while writing leaves
    // nothing behind.
    void linkAnonymousTemp(int number, Channel& channel)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = temporaryName(attempt);
            if (::linkat(channel.writeFd, "", channel.directoryFd, name.c_str(), AT_EMPTY_PATH) == 0) {
                channel.tempName = name;
                return;
            }
            if (errno == ENOENT || errno == EPERM) {
                // Linking by descriptor needs a privilege; the process's own descriptor
                // directory does the same without one.
                const std::string self = "/proc/self/fd/" + std::to_string(channel.writeFd);
                if (::linkat(AT_FDCWD, self.c_str(), channel.directoryFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                    channel.tempName = name;
                    return;
                }
            }
            if (errno != EEXIST)
                abandonAndFail(number, writeErrorNumber(errno, false));
        }
        abandonAndFail(number, errors::PathFileAccessError);
    }

    static std::string temporaryName(int attempt)
    {
        static unsigned counter = 0;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        char name[64];
        std::snprintf(name, sizeof name, ".sprite-%d-%lx-%u.tmp", static_cast<int>(getpid()),
                      static_cast<unsigned long>(now.tv_nsec) ^ static_cast<unsigned long>(attempt),
                      counter++);
        return name;
    }

    void createTemporary(Channel& channel)
    {
        channel.writeFd = ::openat(channel.directoryFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (channel.writeFd >= 0) {
            channel.anonymousTemp = true;
            return;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            fail(openErrorNumber(errno));
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = temporaryName(attempt);
            channel.writeFd = ::openat(channel.directoryFd, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (channel.writeFd >= 0) {
                channel.tempName = name;
                return;
            }
            if (errno != EEXIST)
                fail(openErrorNumber(errno));
        }
        fail(errors::PathFileAccessError);
    }
};

OutputFiles::OutputFiles()
    : m_impl(std::make_unique<Impl>())
{
}

// A run that unwinds without closing its files failed somewhere: keep the old files.
OutputFiles::~OutputFiles() { abandonAll(); }

bool OutputFiles::isOpen(int channel) const
{
    return channel >= 1 && channel <= kHighestChannel && m_impl->channels[static_cast<std::size_t>(channel)];
}

void OutputFiles::open(std::string_view name, int number)
{
    if (name.empty() || number < 1 || number > kHighestChannel)
        fail(errors::BadFileNameOrNumber);
    if (isOpen(number))
        fail(errors::FileAlreadyOpen);
    if (const int refusal = checkOutputFileName(name); refusal != 0)
        fail(refusal);
    // There are no drive letters here, so a drive names a place that cannot be found.
    if (hasDrive(name))
        fail(errors::PathNotFound);

    const LexicalPath path = resolveLexically(name);
    Channel channel;
    // Every early exit below must close what was opened so far.
    struct Cleanup {
        Channel& channel;
        bool keep = false;
        ~Cleanup()
        {
            if (!keep)
                discardChannel(channel);
        }
    } cleanup{channel};

    if (path.endsInSeparator || path.components.empty()) {
        // The name is a directory, or a path that does not exist.
        const int fd = ::openat(AT_FDCWD, joinComponents(path, path.components.size()).c_str(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            fail(openErrorNumber(errno));
        ::close(fd);
        fail(errors::PathFileAccessError);
    }

    channel.directoryFd = ::openat(AT_FDCWD, joinComponents(path, path.components.size() - 1).c_str(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (channel.directoryFd < 0)
        fail(openErrorNumber(errno));
    channel.targetName = path.components.back();

    // The new content goes to the file a symbolic link points to, so the temporary file
    // must be made beside that file, not beside the link.
    for (int hops = 0;; ++hops) {
        std::array<char, PATH_MAX> target{};
        const ssize_t length = ::readlinkat(channel.directoryFd, channel.targetName.c_str(), target.data(), target.size() - 1);
        if (length < 0) {
            if (errno == EINVAL || errno == ENOENT)
                break;
            fail(openErrorNumber(errno));
        }
        if (hops == kMostSymbolicLinks)
            fail(errors::PathFileAccessError);
        std::string link(target.data(), static_cast<std::size_t>(length));
        while (link.size() > 1 && link.back() == '/') {
            // A link to a directory with a trailing "/": still a directory.
            link.pop_back();
        }
        const auto slash = link.rfind('/');
        const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : link.substr(0, slash);
        const int next = ::openat(link[0] == '/' ? AT_FDCWD : channel.directoryFd, directory.c_str(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            fail(openErrorNumber(errno));
        ::close(channel.directoryFd);
        channel.directoryFd = next;
        channel.targetName = slash == std::string::npos ? link : link.substr(slash + 1);
        if (channel.targetName.empty() || channel.targetName == "." || channel.targetName == "..")
            fail(errors::PathFileAccessError);
    }

    struct stat directoryStatus {};
    if (::fstat(channel.directoryFd, &directoryStatus) != 0)
        fail(openErrorNumber(errno));
    channel.identity = {directoryStatus.st_dev, directoryStatus.st_ino, channel.targetName};
    for (const auto& other : m_impl->channels)
        if (other && other->identity == channel.identity)
            fail(errors::FileAlreadyOpen);

    struct stat status {};
    if (::fstatat(channel.directoryFd, channel.targetName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(status.st_mode))
            fail(errors::PathFileAccessError);
        if (S_ISREG(status.st_mode)) {
            // Opening the old file for writing is the honest test of whether it may be
            // replaced (read-only, busy executable); it is never written through this.
            channel.targetFd = ::openat(channel.directoryFd, channel.targetName.c_str(),
                                        O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
            if (channel.targetFd < 0)
                fail(openErrorNumber(errno));
            if (::flock(channel.targetFd, LOCK_EX | LOCK_NB) != 0)
                fail(errno == EWOULDBLOCK ? errors::PermissionDenied : openErrorNumber(errno));
            channel.replaced = status;
            m_impl->createTemporary(channel);
        } else {
            // A device or a pipe cannot be replaced: it is written directly. Opening
            // without waiting keeps a pipe without a reader from hanging the program.
            channel.targetFd = ::openat(channel.directoryFd, channel.targetName.c_str(),
                                        O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (channel.targetFd < 0)
                fail(openErrorNumber(errno));
            const int flags = ::fcntl(channel.targetFd, F_GETFL);
            if (flags >= 0)
                ::fcntl(channel.targetFd, F_SETFL, flags & ~O_NONBLOCK);
            channel.writeFd = channel.targetFd;
            channel.direct = true;
        }
    } else if (errno == ENOENT) {
        m_impl->createTemporary(channel);
    } else {
        fail(openErrorNumber(errno));
    }

    channel.buffer.reserve(kBufferBytes);
    cleanup.keep = true;
    m_impl->channels[static_cast<std::size_t>(number)] = std::move(channel);
}

void OutputFiles::write(int number, std::string_view bytes)
{
    Channel& channel = m_impl->openChannel(number);
    while (!bytes.empty()) {
        const std::size_t room = kBufferBytes - channel.buffer.size();
        const std::string_view part = bytes.substr(0, room);
        channel.buffer.append(part);
        bytes.remove_prefix(part.size());
        if (channel.buffer.size() == kBufferBytes)
            m_impl->flush(number, channel);
    }
}

void OutputFiles::close(int number)
{
    if (!isOpen(number))
        return;
    Channel& channel = *m_impl->channels[static_cast<std::size_t>(number)];
    m_impl->flush(number, channel);
    if (channel.direct) {
        const int fd = std::exchange(channel.targetFd, -1);
        channel.writeFd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            m_impl->abandonAndFail(number, writeErrorNumber(errno, true));
    } else {
        m_impl->commit(number, channel);
    }
    m_impl->abandon(number);
}

void OutputFiles::closeAll() noexcept
{
    for (int number = 1; number <= kHighestChannel; ++number) {
        try {
            close(number);
        } catch (const RunTimeError&) {
            // The program is ending; the failed file was closed and left as it was.
        }
    }
}

void OutputFiles::abandonAll() noexcept
{
    for (int number = 1; number <= kHighestChannel; ++number)
        m_impl->abandon(number);
}

} // namespace sprite
