#include "console/output_files.h"

#include "console/file_errors.h"
#include "console/file_names.h"
#include "console/host/files.h"
#include "console/host/name_limits.h"
#include "console/host/replace_file.h"
#include "console/run_time_error.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace sprite {

namespace {

constexpr int kHighestChannel = 255;
constexpr std::size_t kBufferBytes = 512;

[[noreturn]] void fail(ErrorNumber number, SourcePlace where) { throw RunTimeError(number, where); }

[[noreturn]] void fail(host::HostError error, FileStep step, SourcePlace where)
{
    fail(errorNumberFor(error, step), where);
}

// The identity of a file for the "already open on another channel" check: its
// directory and its name there, after symbolic links are followed. Works for a file
// that does not exist yet, which a channel's file never does until it is closed.
struct FileIdentity {
    host::DirectoryId directory;
    std::string name;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// One open channel. A device or a pipe is written through a buffer of 512 bytes. The new
// content of a file is held here whole (the largest sprite's file is about 8 KB) and
// handed to the host's one replace operation at the close: a save leaves the directory
// as it was until its close, and a run killed while writing leaves nothing behind.
struct Channel {
    FileIdentity identity;
    std::optional<host::Directory> directory; // for a file
    std::string targetName;
    std::optional<host::ExistingFile> replaced; // the old file, held open and locked
    std::optional<host::DirectWriter> device;
    std::string pending;
};

} // namespace

struct OutputFiles::Impl {
    std::array<std::optional<Channel>, kHighestChannel + 1> channels;

    Channel& openChannel(int number, SourcePlace where)
    {
        if (number < 1 || number > kHighestChannel || !channels[static_cast<std::size_t>(number)])
            fail(errors::BadFileNameOrNumber, where);
        return *channels[static_cast<std::size_t>(number)];
    }

    // Closes the channel's files and frees it, leaving the target exactly as it was.
    void abandon(int number) noexcept { channels[static_cast<std::size_t>(number)].reset(); }

    [[noreturn]] void abandonAndFail(int number, host::HostError error, FileStep step, SourcePlace where)
    {
        abandon(number);
        fail(error, step, where);
    }

    // Checks the name by the program's rules and opens what it names, as the host sees it:
    // the directory, the old file held open and locked, or the device.
    Channel openTarget(std::string_view name, SourcePlace where) const
    {
        if (const auto refusal = checkOutputFileName(name))
            fail(*refusal, where);
        // Without drive letters on the host, a drive names a place that cannot be found.
        if (hasDrive(name) && !host::hasDriveLetters())
            fail(errors::PathNotFound, where);

        const LexicalPath path = resolveLexically(name);
        if (path.endsInSeparator || path.components.empty()) {
            // The name is a directory, or a path that does not exist.
            if (auto directory = host::Directory::open(joinComponents(path, path.components.size())); !directory)
                fail(directory.error(), FileStep::Open, where);
            fail(errors::PathFileAccessError, where);
        }

        auto directory = host::Directory::open(joinComponents(path, path.components.size() - 1));
        if (!directory)
            fail(directory.error(), FileStep::Open, where);
        auto location = host::followLinks(std::move(*directory), path.components.back());
        if (!location)
            fail(location.error(), FileStep::Open, where);

        Channel channel;
        auto directoryId = location->directory.id();
        if (!directoryId)
            fail(directoryId.error(), FileStep::Open, where);
        channel.identity = {*directoryId, host::nameIdentity(location->name)};
        for (const auto& other : channels)
            if (other && other->identity == channel.identity)
                fail(errors::FileAlreadyOpen, where);

        auto opened = location->directory.openForWriting(location->name);
        if (!opened)
            fail(opened.error(), FileStep::Open, where);
        switch (opened->kind) {
        case host::OpenedName::Kind::Directory: fail(errors::PathFileAccessError, where);
        case host::OpenedName::Kind::Device: channel.device = std::move(opened->device); break;
        case host::OpenedName::Kind::RegularFile: channel.replaced = std::move(opened->file); [[fallthrough]];
        case host::OpenedName::Kind::Missing:
            if (const host::Failure failure = location->directory.mayCreateFiles())
                fail(*failure, FileStep::Open, where);
            channel.directory = std::move(location->directory);
            channel.targetName = std::move(location->name);
            break;
        }
        return channel;
    }

    // Writes out what the device's buffer holds.
    void flush(int number, Channel& channel, SourcePlace where)
    {
        if (channel.pending.empty())
            return;
        if (const host::Failure failure = channel.device->write(channel.pending))
            abandonAndFail(number, *failure, FileStep::WriteDevice, where);
        channel.pending.clear();
    }

    // Puts the complete new content in the target's place.
    void replace(int number, Channel& channel, SourcePlace where)
    {
        const host::ExistingFile* replaced = channel.replaced ? &*channel.replaced : nullptr;
        if (const auto failure =
                host::replaceWith(std::move(*channel.directory), channel.targetName, replaced, channel.pending))
            abandonAndFail(number, failure->error, failure->step, where);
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

void OutputFiles::open(std::string_view name, int number, SourcePlace where)
{
    if (name.empty() || number < 1 || number > kHighestChannel)
        fail(errors::BadFileNameOrNumber, where);
    if (isOpen(number))
        fail(errors::FileAlreadyOpen, where);
    Channel channel = m_impl->openTarget(name, where);
    channel.pending.reserve(kBufferBytes);
    m_impl->channels[static_cast<std::size_t>(number)] = std::move(channel);
}

void OutputFiles::save(std::string_view name, std::string_view bytes, SourcePlace where)
{
    if (name.empty())
        fail(errors::BadFileNameOrNumber, where);
    Channel target = m_impl->openTarget(name, where);
    if (target.device) {
        if (const host::Failure failure = target.device->write(bytes))
            fail(*failure, FileStep::WriteDevice, where);
        if (const host::Failure failure = target.device->close())
            fail(*failure, FileStep::WriteDevice, where);
        return;
    }
    const host::ExistingFile* replaced = target.replaced ? &*target.replaced : nullptr;
    if (const auto failure = host::replaceWith(std::move(*target.directory), target.targetName, replaced, bytes))
        fail(failure->error, failure->step, where);
}

void OutputFiles::write(int number, std::string_view bytes, SourcePlace where)
{
    Channel& channel = m_impl->openChannel(number, where);
    if (!channel.device) {
        channel.pending.append(bytes);
        return;
    }
    while (!bytes.empty()) {
        const std::size_t room = kBufferBytes - channel.pending.size();
        const std::string_view part = bytes.substr(0, room);
        channel.pending.append(part);
        bytes.remove_prefix(part.size());
        if (channel.pending.size() == kBufferBytes)
            m_impl->flush(number, channel, where);
    }
}

void OutputFiles::close(int number, SourcePlace where)
{
    if (!isOpen(number))
        return;
    Channel& channel = *m_impl->channels[static_cast<std::size_t>(number)];
    if (channel.device) {
        m_impl->flush(number, channel, where);
        if (const host::Failure failure = channel.device->close())
            m_impl->abandonAndFail(number, *failure, FileStep::WriteDevice, where);
    } else {
        m_impl->replace(number, channel, where);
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
