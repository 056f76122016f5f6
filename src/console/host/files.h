#pragma once

#include "console/host/host_error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sprite::host {

// The file operations that the output channels need, implemented once per host. Every
// type here owns what it holds open and gives it back in its destructor; all of them
// can be moved and none copied.

// Which directory a directory is, however it was reached: two paths to the same
// directory give equal identities.
struct DirectoryId {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const DirectoryId&, const DirectoryId&) = default;
};

class Directory;
class ReplacementFile;
struct Location;

// An existing regular file about to be replaced: held open for writing and locked, so
// that no other program that honours the lock writes it meanwhile. Its attributes go to
// the file that replaces it.
class ExistingFile {
public:
    ~ExistingFile();
    ExistingFile(ExistingFile&&) noexcept;
    ExistingFile& operator=(ExistingFile&&) noexcept;

    struct Impl;

private:
    explicit ExistingFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
    friend class Directory;
    friend class ReplacementFile;
};

// A device or a pipe, which cannot be replaced and is written as it is.
class DirectWriter {
public:
    ~DirectWriter();
    DirectWriter(DirectWriter&&) noexcept;
    DirectWriter& operator=(DirectWriter&&) noexcept;

    // Writes every byte, or fails.
    Failure write(std::string_view bytes);
    // Closes it; a device may only now report that it refused the data.
    Failure close();

    struct Impl;

private:
    explicit DirectWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
    friend class Directory;
};

// What a name in a directory turned out to be when it was opened for writing.
struct OpenedName {
    enum class Kind { Missing, Directory, RegularFile, Device };
    Kind kind = Kind::Missing;
    std::optional<ExistingFile> file;   // for RegularFile
    std::optional<DirectWriter> device; // for Device
};

// A directory held open, so that every name is looked up in the same directory however
// the path to it changes meanwhile.
class Directory {
public:
    // The path is taken relative to the current directory.
    static Result<Directory> open(const std::string& path);
    ~Directory();
    Directory(Directory&&) noexcept;
    Directory& operator=(Directory&&) noexcept;

    Result<DirectoryId> id() const;
    // Opens the name for writing without changing it: a regular file is opened and
    // locked, a device or a pipe is opened without waiting for a reader, and a missing
    // name or a directory is only reported.
    Result<OpenedName> openForWriting(const std::string& name) const;
    // Whether files may be created here, asked before any content is written so that a
    // refusal comes at the open.
    Failure mayCreateFiles() const;

    struct Impl;

private:
    explicit Directory(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
    friend class ReplacementFile;
    friend Result<Location> followLinks(Directory directory, std::string name);
};

// Where new content for a name goes: the directory and the name in it, after the
// symbolic links at the name have been followed. The new file must be made beside the
// file a link points to, not beside the link.
struct Location {
    Directory directory;
    std::string name;
};
Result<Location> followLinks(Directory directory, std::string name);

// The new content of a file, written to a temporary file beside its target and put in
// the target's place in one step, so that the target is at every moment either the old
// file or the complete new one. Dropping it without a commit removes the temporary file
// and leaves the target as it was.
class ReplacementFile {
public:
    // Creates the temporary file, named after the target, in the target's directory.
    // The stale temporary files that it removes first are those of this target whose
    // maker no longer runs, regular files of this user, that begin as the new content
    // begins (its first kStaleMarkBytes bytes): what a killed save of this target would
    // have left, and nothing else.
    static Result<ReplacementFile> create(Directory directory, std::string targetName, std::string_view content);
    static constexpr std::size_t kStaleMarkBytes = 8;
    ~ReplacementFile();
    ReplacementFile(ReplacementFile&&) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) noexcept;

    Failure write(std::string_view bytes);
    // Gives the new file the permissions of the file it replaces, and its owner where
    // the host allows that.
    Failure keepAttributesOf(const ExistingFile& replaced);
    // Flushes the content to the disk, puts the file in the target's place and flushes
    // the directory, so that the replacement survives a power cut.
    Failure commit();
    // Flushes the content and gives the file the target's name only where no file of
    // that name exists (AlreadyExists otherwise), so that nothing is ever replaced and
    // the name holds the complete content from its first moment.
    Failure commitAsNewFile();

    struct Impl;

private:
    explicit ReplacementFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace sprite::host
