/*
 * Builds the directory that a soak run saves into and checks what the saves left there.
 * RunDirectory lays out files, links, a locked file and immutable entries, notes them in m_tree,
 * and takes them all down again in its destructor. TreeExpectation starts from a tree of the kind
 * readDiskTree returns, takes in each save through apply, and compares with the disk in verify,
 * where exportMismatch judges the files that saves wrote. The descriptors of immutable entries are
 * kept in globals, so that thawForCrash needs nothing else.
 */
#include "soak/soak_files.h"

#include "support/file_bytes.h"
#include "support/recovery_name.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace sprite::soak {

namespace {

// Descriptors of the entries made immutable, for the crash handler to thaw them.
constexpr int kMostFrozen = 4;
// Slots below g_frozenCount hold open descriptors; -1 marks an unused one.
int g_frozenFds[kMostFrozen] = {-1, -1, -1, -1};
// A signal handler may read this at any moment, hence the type that is read and written whole.
volatile std::sig_atomic_t g_frozenCount = 0;

// Reads the flags before setting them, because the second call replaces the whole set and would
// drop the others. Failure is not reported, so freeze reads the flags back. It makes nothing but
// ioctl calls, with no allocation or lock, since a crash handler runs it too.
void setImmutable(int fd, bool on) noexcept
{
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        return;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
}

void writeFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out << bytes;
    if (!out)
        throw std::runtime_error("soak: cannot write the fixture " + name);
}

// The number form that exportMismatch expects in the DIM and FOR lines: 16 becomes " 16 ".
std::string printed(int value) { return " " + std::to_string(value) + " "; }

} // namespace

RunDirectory::RunDirectory()
{
    m_previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "sprite-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("soak: cannot make a run directory");
    // mkdtemp has replaced the X's in place, so the pattern is now the real name.
    m_path = pattern;
    // Relative names from here on, in this constructor and in the whole process, mean the run
    // directory.
    std::filesystem::current_path(m_path);

    std::filesystem::create_directory("sub");
    m_tree["sub"] = TreeEntry{EntryKind::Directory, {}};
    const std::vector<std::pair<std::string, std::string>> files = {
        {"sub/old.bas", "10 PRINT \"old\"\r\n"}, {"real.bas", "10 PRINT \"real\"\r\n"},
        {"notes.txt", "notes, not a sprite\n"},  {"locked.bas", "held under a lock\r\n"},
        {"frozen.bas", "immutable\r\n"},
    };
    for (const auto& [name, bytes] : files) {
        writeFile(name, bytes);
        m_tree[name] = TreeEntry{EntryKind::File, {}};
    }
    std::filesystem::create_directory("frozendir");
    m_tree["frozendir"] = TreeEntry{EntryKind::Directory, {}};
    // This must come before the freeze below: an immutable directory takes no new entries.
    writeFile("frozendir/old.bas", "in an immutable directory\r\n");
    m_tree["frozendir/old.bas"] = TreeEntry{EntryKind::File, {}};
    std::filesystem::create_symlink("real.bas", "link.bas");
    m_tree["link.bas"] = {EntryKind::Link, "real.bas"};
    // No nodir is made here, so this link leads nowhere.
    std::filesystem::create_symlink("nodir/x.bas", "dangling.bas");
    m_tree["dangling.bas"] = {EntryKind::Link, "nodir/x.bas"};

    // Another open file holding the lock is what makes the save fail: the program locks
    // the file it replaces without waiting.
    m_lockFd = ::open("locked.bas", O_RDONLY | O_CLOEXEC);
    // The lock lasts as long as this descriptor stays open, so it is kept until the destructor.
    // The entry is marked as locked only if the lock was really obtained.
    if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0)
        m_tree["locked.bas"].locked = true;

    freeze("frozen.bas", false);
    freeze("frozendir", true);
}

void RunDirectory::freeze(const std::string& name, bool directory)
{
    if (g_frozenCount >= kMostFrozen)
        return;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
    if (fd < 0)
        return;
    setImmutable(fd, true);
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || !(flags & FS_IMMUTABLE_FL)) {
        // Not every file system, nor every container, lets root do this; the names
        // that aim at it then simply meet an ordinary file or directory.
        ::close(fd);
        return;
    }
    // The slot is filled before the count rises, so that the count covers filled slots only.
    g_frozenFds[g_frozenCount] = fd;
    g_frozenCount = g_frozenCount + 1;
    m_tree[name].frozen = true;
}

// Immutable entries cannot be deleted, so a crash that skipped this would leave a run directory
// that resists removal. The descriptors stay open and the count stays as it is.
void RunDirectory::thawForCrash() noexcept
{
    for (int i = 0; i < g_frozenCount; ++i)
        setImmutable(g_frozenFds[i], false);
}

RunDirectory::~RunDirectory()
{
    const int count = g_frozenCount;
    // Zeroed before the loop, so that thawForCrash does not reach for descriptors that are being
    // closed.
    g_frozenCount = 0;
    for (int i = 0; i < count; ++i) {
        setImmutable(g_frozenFds[i], false);
        ::close(g_frozenFds[i]);
        g_frozenFds[i] = -1;
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    std::error_code ignored;
    // The process leaves the directory before deleting it. The overloads with an error code keep
    // file system errors from throwing out of a destructor.
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

DiskTree readDiskTree(const std::filesystem::path& root)
{
    DiskTree tree;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = item.path().lexically_relative(root).generic_string();
        DiskEntry entry;
        // The status of the entry itself, not of what a link points to; otherwise link.bas would
        // look like a file and dangling.bas like nothing.
        const std::filesystem::file_status status = item.symlink_status();
        if (std::filesystem::is_symlink(status)) {
            entry.kind = EntryKind::Link;
            entry.linkTarget = std::filesystem::read_symlink(item.path()).string();
        } else if (std::filesystem::is_directory(status)) {
            entry.kind = EntryKind::Directory;
        } else if (std::filesystem::is_regular_file(status)) {
            entry.bytes = test::fileBytes(item.path());
        } else {
            // Such an entry is not opened, since reading a pipe, for one, could block. The marker
            // stands in for its bytes.
            entry.bytes = "<not a regular file>";
        }
        tree[name] = std::move(entry);
    }
    return tree;
}

// Returns the first difference as text, or an empty string if the bytes are exactly the export of
// the sprite. The order matters: the line count is settled before later steps index into the
// lines.
std::string exportMismatch(std::string_view bytes, const ModelSprite& sprite)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string_view::npos)
            return "the last line does not end with CR LF";
        const std::string_view line = bytes.substr(at, end - at);
        // The search above stops only at a full CR LF, so a lone LF stays inside the line: "a",
        // LF, "b", CR LF comes out as one line and is refused here.
        if (line.find_first_of("\r\n") != std::string_view::npos)
            return "line " + std::to_string(lines.size() + 1) + " holds a stray CR or LF";
        lines.emplace_back(line);
        at = end + 2;
    }
    // One mode line, one DATA line for each row and the 16 lines of the tail: a sprite 16 high
    // needs 33. Empty input has 0 lines and fails here.
    const std::size_t wanted = static_cast<std::size_t>(sprite.height) + 17;
    if (lines.size() != wanted)
        return std::to_string(lines.size()) + " lines where a " + std::to_string(sprite.width) + " x " +
               std::to_string(sprite.height) + " sprite needs " + std::to_string(wanted);

    const std::string modeLine =
        sprite.menuKey == '1' ? "SCREEN 13 '320/200/256 graphics mode." : "SCREEN 12 '640/480/16 graphics mode.";
    if (lines[0] != modeLine)
        return "mode line \"" + lines[0] + "\", wanted \"" + modeLine + "\"";

    // The DATA lines, read back the way the loader reads them.
    for (int y = 1; y <= sprite.height; ++y) {
        // Index 0 is the mode line, so row y, counted from 1, sits at index y.
        const std::string& line = lines[static_cast<std::size_t>(y)];
        const std::string where = "row " + std::to_string(y) + " (\"" + line + "\")";
        if (line.rfind("DATA", 0) != 0)
            return where + " does not start with DATA";
        // Starting with one empty item makes the count one more than the commas: "DATA 1 , 2 "
        // gives " 1 " and " 2 ", and a trailing comma adds an empty item that spoils the count.
        std::vector<std::string> items(1);
        for (char c : line.substr(4)) {
            if (c == ',')
                items.emplace_back();
            else
                items.back() += c;
        }
        if (items.size() != static_cast<std::size_t>(sprite.width))
            return where + " holds " + std::to_string(items.size()) + " values, wanted " + std::to_string(sprite.width);
        for (int x = 1; x <= sprite.width; ++x) {
            // In " 12 " the first non-digit after the leading blank is at index 3, the last place,
            // so it passes. " 07 " fails for its leading zero, while " 0 " passes by its size of
            // 3.
            const std::string& item = items[static_cast<std::size_t>(x - 1)];
            // A whole number in the printed form: a blank, 1 to 3 digits, a blank.
            const bool wellFormed = item.size() >= 3 && item.size() <= 5 && item.front() == ' ' && item.back() == ' ' &&
                                    item.find_first_not_of("0123456789", 1) == item.size() - 1 &&
                                    (item.size() == 3 || item[1] != '0');
            if (!wellFormed)
                return where + " value " + std::to_string(x) + " \"" + item +
                       "\" is not a whole number in printed form";
            // At most three digits get this far, so stoi can neither throw nor overflow.
            const int value = std::stoi(item.substr(1, item.size() - 2));
            if (value != sprite.cell(x, y))
                return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(value) +
                       " in the file but was painted " + std::to_string(sprite.cell(x, y));
        }
    }

    const std::string w = printed(sprite.width);
    const std::string h = printed(sprite.height);
    const std::vector<std::string> tail = {
        "'For multiple sprites in one program, change 'pic', as",
        "'seen below, to a defining name, for example 'sword'.",
        "'The loading section should be set beneath its",
        "'corresponding DATA.",
        "DIM pic(" + w + "," + h + ") 'loading the sprite into an array:",
        "FOR y = 1 TO" + h,
        "        FOR x = 1 TO" + w,
        "        READ z",
        "        pic(x, y) = z",
        "        NEXT x",
        "NEXT y",
        "FOR y = 1 TO" + h + "'an example of the sprite being drawn:",
        "        FOR x = 1 TO" + w,
        "        PSET (x, y), pic(x, y)",
        "        NEXT x",
        "NEXT y",
    };
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const std::size_t index = static_cast<std::size_t>(sprite.height) + 1 + i;
        if (lines[index] != tail[i])
            return "line " + std::to_string(index + 1) + " is \"" + lines[index] + "\", wanted \"" + tail[i] + "\"";
    }
    return "";
}

TreeExpectation::TreeExpectation(DiskTree initial)
{
    for (auto& [name, entry] : initial)
        m_entries[name] = Expected{std::move(entry), std::nullopt, {}};
}

// A save that was not written changes no expectation; it is only counted, and the next verify
// shows whether the tree stayed as it was.
void TreeExpectation::apply(const SaveEvent& save)
{
    if (save.verdict.result != SaveVerdict::Written) {
        ++m_unverifiedFailures;
        return;
    }
    if (!save.verdict.landing)
        return; // a device: nothing stays behind to look at
    // A failure earlier in the same check window could be hidden by this write.
    m_unverifiedFailures = 0;
    // The key is where the save landed, which may differ from the name typed; that name is kept
    // for the message. A new landing creates its entry here. A second save to the same place
    // before verify replaces the first, so the last sprite is the one checked.
    Expected& expected = m_entries[*save.verdict.landing];
    expected.entry.kind = EntryKind::File;
    expected.written = save.sprite;
    expected.savedAs = save.name;
}

// Returns the first problem found, or an empty string. It also moves the expectation forward, so
// each call judges the saves applied since the one before.
std::string TreeExpectation::verify(const std::filesystem::path& root)
{
    const DiskTree disk = readDiskTree(root);
    std::string problem;
    for (auto& [name, expected] : m_entries) {
        const auto found = disk.find(name);
        if (found == disk.end()) {
            problem = "\"" + name + "\" is missing";
            break;
        }
        const DiskEntry& actual = found->second;
        if (actual.kind != expected.entry.kind) {
            problem = "\"" + name + "\" changed its kind";
            break;
        }
        if (expected.written) {
            const std::string why = exportMismatch(actual.bytes, *expected.written);
            if (!why.empty()) {
                problem = "\"" + name + "\", saved under the name \"" + describeText(expected.savedAs) +
                          "\", is not the painted sprite: " + why;
                break;
            }
            ++m_savesChecked;
            // The checked bytes become the new baseline: until another save lands here, later
            // calls demand them byte for byte.
            expected.entry = actual;
            expected.written.reset();
        } else if (actual.kind == EntryKind::File && actual.bytes != expected.entry.bytes) {
            problem = "\"" + name + "\" changed although no save wrote it (" +
                      std::to_string(expected.entry.bytes.size()) + " bytes before, " +
                      std::to_string(actual.bytes.size()) + " now)";
            break;
        } else if (actual.kind == EntryKind::Link && actual.linkTarget != expected.entry.linkTarget) {
            problem = "the link \"" + name + "\" now points to \"" + actual.linkTarget + "\"";
            break;
        }
    }
    if (problem.empty()) {
        for (const auto& [name, entry] : disk) {
            if (m_entries.count(name))
                continue;
            // An expected recovery file excuses one new name. The reset after a match means that a
            // second such file is reported as unexpected.
            if (m_recovery && test::isRecoveryFileName(name)) {
                if (const std::string why = exportMismatch(entry.bytes, *m_recovery); !why.empty()) {
                    problem = "the recovery file \"" + name + "\" is not the painted sprite: " + why;
                    break;
                }
                m_recovery.reset();
                m_entries[name].entry = entry;
                continue;
            }
            problem = "\"" + name + "\" appeared, which no save should have left";
            break;
        }
        // Still set here means that no new file matched; recovery files already among the entries
        // do not count.
        if (problem.empty() && m_recovery)
            problem = "no recovery file kept the sprite's unsaved changes";
    }
    // Failed saves count as checked only when the whole tree matched, but the pending number is
    // cleared either way.
    if (problem.empty())
        m_failedSavesChecked += m_unverifiedFailures;
    m_unverifiedFailures = 0;
    return problem;
}

} // namespace sprite::soak
