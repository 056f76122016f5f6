/*
 * Finds what a path really names, then gives it new content through a ReplacementFile. replaceFile
 * opens the directory, follows links and sorts out directories and devices; replaceWith does the
 * writing and commits last. The first refusal ends the work and is returned with its step: Open
 * until the replacement file exists, then WriteFile, or WriteDevice for a device.
 */
#include "console/host/replace_file.h"

#include "console/host/paths.h"

namespace sprite::host {

namespace {

FileFailure failedAt(HostError error, FileStep step) { return {error, step}; }

std::optional<FileFailure> writeDevice(DirectWriter& device, std::string_view bytes)
{
    if (const Failure failure = device.write(bytes))
        return failedAt(*failure, FileStep::WriteDevice);
    // Closing can fail as well, so success is reported only after it.
    if (const Failure failure = device.close())
        return failedAt(*failure, FileStep::WriteDevice);
    return std::nullopt;
}

} // namespace

std::optional<FileFailure> replaceFile(const std::string& path, std::string_view bytes, IfExists ifExists)
{
    PathParts parts = splitPath(path);
    auto directory = Directory::open(parts.directory);
    if (!directory)
        return failedAt(directory.error(), FileStep::Open);
    // A path ending in a slash has an empty name and, like "." and "..", can only mean a
    // directory.
    if (parts.name.empty() || parts.name == "." || parts.name == "..")
        return failedAt(HostError::IsADirectory, FileStep::Open);

    // A new file is never made through a link: whatever has the name already, a link
    // too, is left alone.
    Location location{std::move(*directory), std::move(parts.name)};
    // Stays empty for a missing target and for IfExists::Refuse; replaceWith then has no
    // attributes to carry over.
    std::optional<ExistingFile> replaced;
    if (ifExists == IfExists::Replace) {
        auto followed = followLinks(std::move(location.directory), std::move(location.name));
        if (!followed)
            return failedAt(followed.error(), FileStep::Open);
        // From here on the directory and name are those of the link's final target, so the
        // temporary file is made beside that and the link itself survives.
        location = std::move(*followed);

        auto opened = location.directory.openForWriting(location.name);
        if (!opened)
            return failedAt(opened.error(), FileStep::Open);
        switch (opened->kind) {
        case OpenedName::Kind::Directory: return failedAt(HostError::IsADirectory, FileStep::Open);
        // A device is written in place and returns before the directory is asked whether it takes
        // new files, which a device does not need.
        case OpenedName::Kind::Device: return writeDevice(*opened->device, bytes);
        case OpenedName::Kind::RegularFile: replaced = std::move(opened->file); break;
        case OpenedName::Kind::Missing: break;
        }
    }
    if (const Failure failure = location.directory.mayCreateFiles())
        return failedAt(*failure, FileStep::Open);
    // The pointer refers to the local optional, which outlives the call.
    return replaceWith(std::move(location.directory), location.name, replaced ? &*replaced : nullptr, bytes,
                       ifExists);
}

std::optional<FileFailure> replaceWith(Directory directory, const std::string& name, const ExistingFile* replaced,
                                       std::string_view bytes, IfExists ifExists)
{
    auto replacement = ReplacementFile::create(std::move(directory), name, bytes);
    if (!replacement)
        return failedAt(replacement.error(), FileStep::Open);
    if (const Failure failure = replacement->write(bytes))
        return failedAt(*failure, FileStep::WriteFile);
    // Attributes are set before the commit, so the new content never appears under the target's
    // name without them.
    if (replaced)
        if (const Failure failure = replacement->keepAttributesOf(*replaced))
            return failedAt(*failure, FileStep::WriteFile);
    // commitAsNewFile settles a taken name at the commit itself; replaceFile makes no earlier
    // check for Refuse.
    const Failure committed = ifExists == IfExists::Replace ? replacement->commit() : replacement->commitAsNewFile();
    if (committed)
        return failedAt(*committed, FileStep::WriteFile);
    return std::nullopt;
}

} // namespace sprite::host
