#pragma once

// The soak's run directory with its hostile fixtures, and the checks of what the saves
// left in it.

#include "soak/soak_model.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace sprite::soak {

// A fresh directory that is the current directory while the object lives, filled with
// the entries that saves must cope with: a subdirectory, plain files, a link to a file,
// a link into a missing directory, a file the soak holds locked, and, where the file
// system lets root set it, an immutable file and an immutable directory (read-only
// permissions stop nobody here: the soak runs as root).
class RunDirectory {
public:
    RunDirectory();
    ~RunDirectory();
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The fixtures as the model sees them.
    const Tree& tree() const { return m_tree; }

    // Clears the immutable flags, so that a crashed soak leaves a directory that can be
    // removed. Safe to call from a signal handler.
    static void thawForCrash() noexcept;

private:
    void freeze(const std::string& name, bool directory);

    std::filesystem::path m_previous;
    std::filesystem::path m_path;
    Tree m_tree;
    int m_lockFd = -1;
};

// One entry as it is on the disk.
struct DiskEntry {
    EntryKind kind = EntryKind::File;
    std::string bytes;      // of a file
    std::string linkTarget; // of a link
};
using DiskTree = std::map<std::string, DiskEntry>;
DiskTree readDiskTree(const std::filesystem::path& root);

// Why the bytes are not the exported file of the sprite, or "" when they are.
std::string exportMismatch(std::string_view bytes, const ModelSprite& sprite);

// What the run directory must hold after the saves seen so far: files nobody wrote stay
// byte for byte as they were; a written file must rebuild the sprite it was saved from.
class TreeExpectation {
public:
    explicit TreeExpectation(DiskTree initial);

    void apply(const SaveEvent& save);
    // A recovery file of the sprite, under a name of the program's choosing, is due.
    void expectRecovery(const ModelSprite& sprite) { m_recovery = sprite; }
    // Compares the directory with the expectation; "" when they agree. A written file
    // that passes is remembered byte for byte from then on.
    std::string verify(const std::filesystem::path& root);

    int savesChecked() const { return m_savesChecked; }
    int failedSavesChecked() const { return m_failedSavesChecked; }

private:
    struct Expected {
        DiskEntry entry;
        std::optional<ModelSprite> written; // saved since the last check
        std::string savedAs;
    };
    std::map<std::string, Expected> m_entries;
    std::optional<ModelSprite> m_recovery;
    int m_unverifiedFailures = 0;
    int m_savesChecked = 0;
    int m_failedSavesChecked = 0;
};

} // namespace sprite::soak
