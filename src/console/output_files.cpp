#include "console/output_files.h"

#include "console/file_errors.h"
#include "console/file_names.h"
#include "console/host/files.h"
#include "console/run_time_error.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace sprite {

namespace {

constexpr int kHighestChannel = 255;
constexpr std::size_t kBufferBytes = 512;

[[noreturn]] void fail(ErrorNumber number) { throw RunTimeError(number); }

[[noreturn]] void fail(host::HostError error, FileStep step) { fail(errorNumberFor(error, step)); }

// The identity of a file for the "already open on another channel" check: its
// directory and its name there, after symbolic links are followed. Works for a file
// that does not exist yet, which a channel's file never does until it is closed.
struct FileIdentity {
    host::DirectoryId directory;
    std::string name;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// One open channel. A device or a pipe is written through a buffer of 512 bytes. The new
// content of a file is kept here until the close, and only then written to a temporary
// file that takes the target's place: until the close the directory holds nothing new,
// and a run killed while writing leaves nothing behind.
struct Channel {
    FileIdentity identity;
    std::optional<host::Directory> directory; // for a file, until its replacement is made
    std::string targetName;
    std::optional<host::ExistingFile> replaced; // the old file, held open and locked
    std::optional<host::DirectWriter> device;
    std::string pending;
};

} // namespace

struct OutputFiles::Impl {
    std::array<std::optional<Channel>, kHighestChannel + 1> channels;

    Channel& openChannel(int number)
    {
        if (number < 1 || number > kHighestChannel || !channels[static_cast<std::size_t>(number)])
            fail(errors::BadFileNameOrNumber);
        return *channels[static_cast<std::size_t>(number)];
    }

    // Closes the channel's files and frees it, leaving the target exactly as it was.
    void abandon(int number) noexcept { channels[static_cast<std::size_t>(number)].reset(); }

    [[noreturn]] void abandonAndFail(int number, host::HostError error, FileStep step)
    {
        abandon(number);
        fail(error, step);
    }

    void flushDevice(int number, Channel& channel)
    {
        if (channel.pending.empty())
            return;
        if (const host::Failure failure = channel.device->write(channel.pending))
            abandonAndFail(number, *failure, FileStep::WriteDevice);
        channel.pending.clear();
    }

    // Writes the new content to a temporary file and puts it in the target's place.
    void replace(int number, Channel& channel)
    {
        auto replacement = host::ReplacementFile::create(std::move(*channel.directory), channel.targetName);
        if (!replacement)
            abandonAndFail(number, replacement.error(), FileStep::Open);
        if (const host::Failure failure = replacement->write(channel.pending))
            abandonAndFail(number, *failure, FileStep::WriteFile);
        if (channel.replaced)
            if (const host::Failure failure = replacement->keepAttributesOf(*channel.replaced))
                abandonAndFail(number, *failure, FileStep::WriteFile);
        if (const host::Failure failure = replacement->commit())
            abandonAndFail(number, *failure, FileStep::WriteFile);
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
    if (const auto refusal = checkOutputFileName(name))
        fail(*refusal);
    // There are no drive letters here, so a drive names a place that cannot be found.
    if (hasDrive(name))
        fail(errors::PathNotFound);

    const LexicalPath path = resolveLexically(name);
    if (path.endsInSeparator || path.components.empty()) {
        // The name is a directory, or a path that does not exist.
        if (auto directory = host::Directory::open(joinComponents(path, path.components.size())); !directory)
            fail(directory.error(), FileStep::Open);
        fail(errors::PathFileAccessError);
    }

    auto directory = host::Directory::open(joinComponents(path, path.components.size() - 1));
    if (!directory)
        fail(directory.error(), FileStep::Open);
    auto location = host::followLinks(std::move(*directory), path.components.back());
    if (!location)
        fail(location.error(), FileStep::Open);

    Channel channel;
    auto directoryId = location->directory.id();
    if (!directoryId)
        fail(directoryId.error(), FileStep::Open);
    channel.identity = {*directoryId, location->name};
    for (const auto& other : m_impl->channels)
        if (other && other->identity == channel.identity)
            fail(errors::FileAlreadyOpen);

    auto opened = location->directory.openForWriting(location->name);
    if (!opened)
        fail(opened.error(), FileStep::Open);
    switch (opened->kind) {
    case host::OpenedName::Kind::Directory: fail(errors::PathFileAccessError);
    case host::OpenedName::Kind::Device: channel.device = std::move(opened->device); break;
    case host::OpenedName::Kind::RegularFile: channel.replaced = std::move(opened->file); [[fallthrough]];
    case host::OpenedName::Kind::Missing:
        if (const host::Failure failure = location->directory.mayCreateFiles())
            fail(*failure, FileStep::Open);
        channel.directory = std::move(location->directory);
        channel.targetName = std::move(location->name);
        break;
    }

    channel.pending.reserve(kBufferBytes);
    m_impl->channels[static_cast<std::size_t>(number)] = std::move(channel);
}

void OutputFiles::write(int number, std::string_view bytes)
{
    Channel& channel = m_impl->openChannel(number);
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
            m_impl->flushDevice(number, channel);
    }
}

void OutputFiles::close(int number)
{
    if (!isOpen(number))
        return;
    Channel& channel = *m_impl->channels[static_cast<std::size_t>(number)];
    if (channel.device) {
        m_impl->flushDevice(number, channel);
        if (const host::Failure failure = channel.device->close())
            m_impl->abandonAndFail(number, *failure, FileStep::WriteDevice);
    } else {
        m_impl->replace(number, channel);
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
