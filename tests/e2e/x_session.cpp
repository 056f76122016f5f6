/*
 * Runs the program under test as a child process and works it from outside, through X11 calls and
 * xdotool, as a user and a desktop would. A session forks the program in a temporary directory,
 * finds its window by process id and title, gives it the focus, then sends input and reads pixels
 * back. Input goes through runTool, waiting through pollUntil, and the child's end is kept in
 * m_exitStatus. The windowless run launches the program the same way, but captures both output
 * streams and counts top-level windows. The other classes change the surroundings for as long as
 * an object lives: a window manager, a separate X server, a keyboard layout.
 */
#include "e2e/x_session.h"

#include "support/file_bytes.h"
#include "support/temporary_directory.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace sprite::test {
namespace {

// Compared for exact equality in findWindow, so a title with anything added to it does not match.
constexpr const char* kWindowTitle = "Sprite Editor";
constexpr milliseconds kPollInterval{20};

// A window can vanish between finding it and looking at it (the program ends); Xlib's
// default handler would then end the test process.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Both I/O handlers are needed: once this one returns, Xlib calls the exit handler, whose default
// ends the process.
int ignoreLostConnection(Display*) { return 0; }
void stayAfterLostConnection(Display*, void*) {}

// Folds a wait status into one number as a shell does: exit code 2 gives 2, death by SIGKILL
// (signal 9) gives 137.
int statusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    return 128 + WTERMSIG(waitStatus);
}

// A variable that is set but empty counts as unset and gives the fallback.
std::string environmentOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// Empty means that the program is executed directly, without a launcher.
std::string launcher() { return environmentOr("SPRITE_EDITOR_E2E_LAUNCHER", ""); }

// For error messages: a quote inside an argument is not escaped, so the result is not a shell
// command.
std::string quoted(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments) {
        text += (text.empty() ? "" : " ") + ("'" + argument + "'");
    }
    return text;
}

// The bytes of a window property of the given type and format, or nullopt if it has none.
std::optional<std::string> windowProperty(Display* display, Window window, const char* name, Atom type, int format,
                                          long longestItems)
{
    // With False the atom is made when the server does not know it yet, so a property nobody has
    // set shows up below as missing data.
    const Atom property = XInternAtom(display, name, False);
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units whatever the format: 256 lets a name have 1024 bytes,
    // and anything beyond is cut off.
    if (XGetWindowProperty(display, window, property, 0, longestItems, False, type, &actualType, &actualFormat, &count,
                           &after, &data) != Success ||
        data == nullptr)
        return std::nullopt;
    std::optional<std::string> bytes;
    // A property stored in another format counts as missing, because the caller could not read its
    // items.
    if (actualFormat == format) {
        // Xlib hands format-32 items over as longs.
        const std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        // count is in items, not bytes: 4 items of format 32 make 32 bytes where a long has 8. The
        // copy is made before XFree gives the buffer back.
        bytes.emplace(reinterpret_cast<char*>(data), count * itemSize);
    }
    XFree(data);
    return bytes;
}

std::optional<std::string> windowName(Display* display, Window window)
{
    // The UTF-8 name comes first; the older WM_NAME is asked for when a window lacks it.
    if (auto name = windowProperty(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), 8, 256))
        return name;
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) != 0 && plain != nullptr) {
        std::string name(plain);
        XFree(plain);
        return name;
    }
    return std::nullopt;
}

std::optional<long> windowPid(Display* display, Window window)
{
    const auto bytes = windowProperty(display, window, "_NET_WM_PID", XA_CARDINAL, 32, 1);
    // This also turns away an empty result, so the copy below has a whole long to read.
    if (!bytes || bytes->size() != sizeof(long))
        return std::nullopt;
    long pid = 0;
    // Copied rather than cast, since the bytes of a string need not be aligned for a long.
    std::memcpy(&pid, bytes->data(), sizeof pid);
    return pid;
}

// Counts the zero bits below the mask: 0xFF0000 gives 16. A zero mask gives 0; without that test
// the loop would not end.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a colour channel of any width to 0..255. With the 5-bit mask 0xF800 the top is 31, so 31
// becomes 255 and 16 becomes 16 * 255 / 31 = 131. A zero mask gives 0, and the divisor 1 avoids a
// division by zero.
std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    const unsigned long value = (pixel & mask) >> shiftOf(mask);
    const unsigned long top = mask >> shiftOf(mask);
    return static_cast<std::uint8_t>(top == 255 ? value : value * 255 / (top == 0 ? 1 : top));
}

// Makes a fresh directory holding the given files; removing it is left to the caller. No
// subdirectories are made, so the names must be plain file names.
std::filesystem::path makeWorkDirectory(const WorkFiles& files)
{
    // mkdtemp replaces the X's in this very string, which therefore holds the real path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "sprite-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    for (const auto& [name, bytes] : files) {
        std::ofstream(std::filesystem::path(pattern) / name, std::ios::binary) << bytes;
    }
    return pattern;
}

// The program's argv: its name, then the arguments.
std::string program() { return environmentOr("SPRITE_EDITOR_E2E_PROGRAM", SPRITE_EDITOR_BINARY); }

// Replaces the (forked) process with the program and its arguments, through the launcher
// when there is one.
[[noreturn]] void execProgram(const std::vector<std::string>& arguments)
{
    const std::string binary = program();
    const std::string via = launcher();
    std::vector<std::string> words;
    if (!via.empty())
        words.push_back(via);
    // Run directly, the program gets a bare name as argv[0]. Through a launcher the path of the
    // binary is the launcher's first argument instead: wine, binary, then the program's own
    // arguments.
    words.push_back(via.empty() ? "sprite-editor" : binary);
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into the strings of words, so words must not change from here on.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // The binary is taken as a path as it stands, while a launcher given by its bare name is
    // looked up in PATH.
    if (via.empty())
        execv(binary.c_str(), argv.data());
    else
        execvp(via.c_str(), argv.data());
    // Reached when the exec has failed. _exit skips the exit handlers and buffered output that the
    // fork copied from the test process.
    _exit(127);
}

} // namespace

// Judged by the launcher's file name: /usr/bin/wine64 counts, a wrapper script with another name
// does not.
bool testsWindowsProgram() { return std::filesystem::path(launcher()).filename().string().starts_with("wine"); }

// Wine shows the root directory as drive Z: by default, so /tmp/a becomes Z:\tmp\a. The path must
// be absolute for this to hold.
std::string windowsPathOf(const std::filesystem::path& path)
{
    std::string text = "Z:" + path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::filesystem::path programUnderTest() { return program(); }

namespace {

// Called in the forked child just before the exec, which keeps the limits; the test process itself
// stays unlimited by them.
void setLimits(const std::vector<std::pair<int, unsigned long long>>& limits)
{
    for (const auto& [resource, value] : limits) {
        // Soft and hard limit are the same, so the program cannot raise the soft one again.
        const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
        if (setrlimit(resource, &limit) != 0)
            _exit(126);
    }
}

} // namespace

// Runs the program to its end, or kills it when it takes too long. The server's reports of new
// top-level windows queue up on this connection meanwhile and are counted afterwards. A window
// that another client makes on the same screen in that time is counted too.
WindowlessRun runWithoutWindow(const std::vector<std::string>& arguments, const WorkFiles& files,
                               const std::vector<std::pair<int, unsigned long long>>& limits)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("cannot open the X display; run the end-to-end tests under scripts/with-xvfb");
    }
    // Every top-level window is made as a child of the root window, so this reports each one.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // The server must have the event selection before the fork, or a window made early would go
    // unreported.
    XSync(display, False);

    const std::filesystem::path workDir = makeWorkDirectory(files);
    // Both outputs lie beside the working directory, so they do not turn up in the list of files
    // left.
    const std::string outPath = workDir.string() + ".out";
    const std::string errorsPath = workDir.string() + ".err";
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 marks a failed preparation, 127 a program that could not be executed.
        if (chdir(workDir.c_str()) != 0 || in < 0 || out < 0 || errors < 0) {
            _exit(126);
        }
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        setLimits(limits);
        execProgram(arguments);
    }

    WindowlessRun run;
    int status = 0;
    // WNOHANG keeps the wait from blocking, so the time limit of pollUntil can take effect.
    const bool ended = pollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (ended) {
        run.status = statusOf(status);
    } else {
        // After a kill run.status keeps its initial value instead of 137, so a hang is not
        // reported as an exit status.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    // The round trip brings in the events the server sent before its answer; without it the last
    // windows could be missed.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            ++run.windowsMade;
        }
    }
    XCloseDisplay(display);

    run.out = fileBytes(outPath);
    run.errors = fileBytes(errorsPath);
    // Must be read before the directory is removed. The set puts the names in sorted order, which
    // makes them easy to compare.
    const std::set<std::string> left = TemporaryDirectory::entriesOf(workDir);
    run.filesLeft.assign(left.begin(), left.end());
    // With an error code the removals do not throw, so a failed clean-up does not cost the caller
    // the result.
    std::error_code ignored;
    std::filesystem::remove_all(workDir, ignored);
    std::filesystem::remove(outPath, ignored);
    std::filesystem::remove(errorsPath, ignored);
    return run;
}

// Tries the condition at once, even with a timeout of zero, and then about every 20 ms. With a
// timeout of 50 ms and a quick condition the tries come at about 0, 20, 40 and 60 ms, and the last
// one gives up. The deadline is looked at between tries, so a slow condition can overrun it.
bool pollUntil(const std::function<bool()>& condition, milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Runs a command found through PATH and waits for its end without a time limit. With an output
// string the tool's standard output replaces what the string held; without one it goes where the
// test's own output goes. A tool that cannot be executed gives 127.
int runTool(const std::vector<std::string>& arguments, std::string* output)
{
    int pipeEnds[2] = {-1, -1};
    if (output != nullptr && pipe(pipeEnds) != 0) {
        throw std::runtime_error("cannot make a pipe for " + quoted(arguments));
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start " + quoted(arguments));
    }
    if (pid == 0) {
        if (output != nullptr) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            // Once both original ends are closed, the tool holds the pipe through its standard
            // output alone.
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (output != nullptr) {
        // The parent's copy of the write end has to go, or the read below would wait for an end of
        // file that cannot come.
        close(pipeEnds[1]);
        output->clear();
        char buffer[4096];
        ssize_t got = 0;
        // The pipe is emptied before the wait: a tool that writes more than the pipe holds would
        // otherwise block and not exit.
        while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            output->append(buffer, static_cast<std::size_t>(got));
        }
        close(pipeEnds[0]);
    }
    int status = 0;
    // A signal can interrupt the wait without the tool having ended, so it is taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return statusOf(status);
}

XSession::XSession(SessionOptions options)
{
    // The environment is meant for the program, but this process and xdotool must reach the same
    // display: "DISPLAY=:5" gives ":5". With several entries the last one wins, as it does in the
    // child.
    for (const std::string& variable : options.environment) {
        if (variable.rfind("DISPLAY=", 0) == 0) {
            m_displayName = variable.substr(8);
        }
    }
    start(options);
    // The destructor does not run for a constructor that throws, so the program and its directory
    // are cleared away here.
    try {
        m_display = XOpenDisplay(m_displayName.empty() ? nullptr : m_displayName.c_str());
        if (m_display == nullptr) {
            throw std::runtime_error("cannot open the X display; run the end-to-end tests under scripts/with-xvfb");
        }
        // The error handlers belong to the whole process and stay set after the session has ended;
        // the exit handler is set for this display connection.
        XSetErrorHandler(ignoreXError);
        // A test may end the program's X server; the session's connection to it then
        // dies too, which must not end the test process.
        XSetIOErrorHandler(ignoreLostConnection);
        XSetIOErrorExitHandler(m_display, stayAfterLostConnection, nullptr);
        waitForWindow();
        focus();
    } catch (...) {
        stop();
        throw;
    }
}

XSession::~XSession() { stop(); }

// Each part looks at its own state first and leaves it cleared or recorded, so the destructor's
// call after an earlier one finds nothing left to do.
void XSession::stop()
{
    // The program ends before its directory is removed, so it cannot write into it meanwhile.
    // SIGKILL gives it no chance to save or to ask.
    if (running()) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_exitStatus = statusOf(status);
    }
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
    if (!m_workDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_workDir, ignored);
        std::filesystem::remove(m_outputPath, ignored);
        m_workDir.clear();
    }
}

// Forks the program with its input from /dev/null and its output going to the log, directly or
// through a pipe. The child becomes the program by exec, so m_pid is also the id that findWindow
// looks for.
void XSession::start(const SessionOptions& options)
{
    m_workDir = makeWorkDirectory(options.files);
    // The output lives beside, not in, the working directory, which the program writes to.
    m_outputPath = m_workDir.string() + ".log";

    const std::string binary = program();
    const std::string workDir = m_workDir.string();
    const std::string outputPath = m_outputPath.string();
    m_pid = fork();
    if (m_pid < 0) {
        throw std::runtime_error("cannot start " + binary);
    }
    if (m_pid == 0) {
        if (chdir(workDir.c_str()) != 0) {
            _exit(126);
        }
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || in < 0) {
            _exit(126);
        }
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // With outputThroughPipe a cat copies the pipe to the log; with outputToClosedPipe alone
        // nobody reads it.
        if (options.outputThroughPipe || options.outputToClosedPipe) {
            int ends[2];
            if (pipe(ends) != 0) {
                _exit(126);
            }
            if (options.outputThroughPipe) {
                // Forked before the streams below are moved to the pipe, so cat still inherits the
                // log as its output. The program stays the direct child, whose end waitpid can
                // report.
                const pid_t copier = fork();
                if (copier == 0) {
                    dup2(ends[0], STDIN_FILENO);
                    close(ends[0]);
                    close(ends[1]);
                    execlp("cat", "cat", static_cast<char*>(nullptr));
                    _exit(127);
                }
            }
            dup2(ends[1], STDOUT_FILENO);
            dup2(ends[1], STDERR_FILENO);
            // This leaves cat as the one reader, or no reader at all. In that case a write by the
            // program raises SIGPIPE, or fails with EPIPE if it ignores the signal.
            close(ends[0]);
            close(ends[1]);
        }
        for (const std::string& variable : options.environment) {
            // putenv keeps the pointer instead of copying the text; the strings in options last
            // until the exec.
            putenv(const_cast<char*>(variable.c_str()));
        }
        setLimits(options.limits);
        execProgram(options.arguments);
    }
}

// The working directory in the form that the program under test sees, with drive and backslashes
// for the Windows program.
std::string XSession::shownDirectory() const
{
    return testsWindowsProgram() ? windowsPathOf(m_workDir) : m_workDir.string();
}

// Read afresh on each call, so while the program runs this gives what it has written so far. After
// stop() the log is gone and the text is empty.
std::string XSession::output() const
{
    std::ifstream in(m_outputPath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches the window tree depth first and returns the first match, or 0 when there is none.
unsigned long XSession::findWindow(unsigned long parent)
{
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // The window may have vanished since its parent was listed; it then simply has no match below
    // it.
    if (XQueryTree(m_display, parent, &root, &parentOfParent, &children, &count) == 0) {
        return 0;
    }
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        const Window child = children[i];
        const auto pid = windowPid(m_display, child);
        const auto name = windowName(m_display, child);
        XWindowAttributes attributes{};
        // The process id keeps out another program's window of the same title, the title keeps out
        // the program's other windows, and IsViewable means that the window and its ancestors are
        // mapped.
        if (pid && *pid == m_pid && name && *name == kWindowTitle &&
            XGetWindowAttributes(m_display, child, &attributes) != 0 && attributes.map_state == IsViewable) {
            found = child;
        } else {
            found = findWindow(child); // below a window manager's frame
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

void XSession::waitForWindow()
{
    // The wait also ends when the program does, so an early crash is reported at once instead of
    // after the whole timeout.
    const bool shown = pollUntil([&] {
        if (!running()) {
            return true;
        }
        // Searched afresh each time: SDL may replace its first window with another.
        m_window = findWindow(DefaultRootWindow(m_display));
        return m_window != 0;
    });
    // Checked before shown, because a true result of the poll may also mean that the program has
    // ended.
    if (!running()) {
        throw std::runtime_error("the program ended with status " + std::to_string(*m_exitStatus) +
                                 " before showing its window; its output:\n" + output());
    }
    if (!shown) {
        throw std::runtime_error(std::string("no window titled \"") + kWindowTitle + "\" appeared within " +
                                 std::to_string(kE2eTimeout.count()) + " ms; the program's output:\n" + output());
    }
}

// Gives the session's display to the tool alone, without touching the test's own environment: with
// ":5", xdotool key becomes env DISPLAY=:5 xdotool key.
std::vector<std::string> XSession::tool(std::vector<std::string> arguments) const
{
    if (!m_displayName.empty()) {
        arguments.insert(arguments.begin(), {"env", "DISPLAY=" + m_displayName});
    }
    return arguments;
}

void XSession::runToolOrThrow(const std::vector<std::string>& arguments)
{
    if (runTool(arguments) != 0) {
        throw std::runtime_error("failed: " + quoted(arguments));
    }
}

void XSession::focus()
{
    // There is no window manager under Xvfb, so the focus is set directly.
    XRaiseWindow(m_display, m_window);
    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    // xdotool uses a connection of its own, so the server must have handled the focus before the
    // tool is started.
    XSync(m_display, False);
}

void XSession::key(std::initializer_list<std::string_view> keyNames)
{
    // Taken anew before each input, since another window may have got the focus in between.
    focus();
    std::vector<std::string> arguments = tool({"xdotool", "key", "--delay", "30"});
    for (const std::string_view name : keyNames) {
        arguments.emplace_back(name);
    }
    runToolOrThrow(arguments);
}

// One xdotool call carries all the presses without a delay, so they come faster than separate
// calls to key() could send them.
void XSession::burst(std::string_view keyName, int count)
{
    focus();
    std::vector<std::string> arguments = tool({"xdotool", "key", "--delay", "0"});
    for (int i = 0; i < count; ++i) {
        arguments.emplace_back(keyName);
    }
    runToolOrThrow(arguments);
}

// Turns a pixel of the program's frame into a point of the window, where the frame is centred and
// enlarged by a whole factor. In a 1000 x 700 window a 320 x 200 frame has scale 3 and margins 20
// and 50, so pixel (10, 5) is at (20 + 30 + 1, 50 + 15 + 1) = (51, 66). The layout must agree with
// the one in frame().
void XSession::pointAt(int frameX, int frameY, int frameWidthPx, int frameHeightPx)
{
    const auto [width, height] = windowSize();
    // At least 1, so a window smaller than the frame, or one that has vanished, still gives a
    // usable number.
    const int scale = std::max(1, std::min(width / frameWidthPx, height / frameHeightPx));
    const int x = (width - frameWidthPx * scale) / 2 + frameX * scale + scale / 2;
    const int y = (height - frameHeightPx * scale) / 2 + frameY * scale + scale / 2;
    // With --sync xdotool returns after the pointer has moved, so a click that follows lands at
    // the new place.
    const std::vector<std::string> arguments = tool(
        {"xdotool", "mousemove", "--window", std::to_string(m_window), "--sync", std::to_string(x), std::to_string(y)});
    runToolOrThrow(arguments);
}

// Passes the words to xdotool as its command; HeldInput sends keydown and keyup this way too.
void XSession::mouse(std::initializer_list<std::string_view> xdotoolWords)
{
    focus();
    std::vector<std::string> arguments = tool({"xdotool"});
    for (const std::string_view word : xdotoolWords) {
        arguments.emplace_back(word);
    }
    runToolOrThrow(arguments);
}

// Holds a key or button down for the object's lifetime, so leaving a scope early lets go as well.
// The session has to outlast the object, because the release goes through it.
HeldInput::HeldInput(XSession& session, Kind kind, std::string name)
    : m_session(session)
    , m_kind(kind)
    , m_name(std::move(name))
{
    // The parameter has been moved from by now, so the member is used.
    m_session.mouse({m_kind == Kind::Key ? "keydown" : "mousedown", m_name});
}

HeldInput::~HeldInput()
{
    // A destructor must not throw; a failure to let go shows in the checks that follow.
    try {
        m_session.mouse({m_kind == Kind::Key ? "keyup" : "mouseup", m_name});
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot let go of " << m_name << ": " << e.what();
    }
}

void XSession::type(std::string_view text)
{
    focus();
    // The "--" ends xdotool's options, so a text that begins with a minus sign is typed and not
    // taken for an option.
    const std::vector<std::string> arguments = tool({"xdotool", "type", "--delay", "30", "--", std::string(text)});
    runToolOrThrow(arguments);
}

std::pair<int, int> XSession::windowSize()
{
    XWindowAttributes attributes{};
    // A vanished window gives 0 x 0, for which screenshot() returns an image without pixels.
    if (XGetWindowAttributes(m_display, m_window, &attributes) == 0) {
        return {0, 0};
    }
    return {attributes.width, attributes.height};
}

std::pair<int, int> XSession::screenSize()
{
    const int screen = DefaultScreen(m_display);
    return {DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
}

std::optional<std::pair<int, int>> XSession::iconSize()
{
    // The property starts with the width and height of the first icon, followed by its pixels;
    // asking for two items leaves the pixels on the server.
    const auto bytes = windowProperty(m_display, m_window, "_NET_WM_ICON", XA_CARDINAL, 32, 2);
    if (!bytes || bytes->size() != 2 * sizeof(long))
        return std::nullopt;
    long size[2] = {0, 0};
    std::memcpy(size, bytes->data(), sizeof size);
    return std::pair{static_cast<int>(size[0]), static_cast<int>(size[1])};
}

int XSession::frameHeightPx()
{
    // The window manager sets this property, so without one the answer is 0. A top of 24 and a
    // bottom of 4 give 28.
    const auto bytes = windowProperty(m_display, m_window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 32, 4);
    if (!bytes || bytes->size() != 4 * sizeof(long))
        return 0;
    long extents[4] = {0, 0, 0, 0}; // left, right, top, bottom
    std::memcpy(extents, bytes->data(), sizeof extents);
    return static_cast<int>(extents[2] + extents[3]);
}

RgbImage XSession::screenshot()
{
    const auto [width, height] = windowSize();
    RgbImage image;
    if (width <= 0 || height <= 0) {
        return image;
    }
    // The server refuses a window that is not viewable or lies partly off the screen. ignoreXError
    // swallows that error, and the null result is handled below.
    XImage* shot = XGetImage(m_display, m_window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                             AllPlanes, ZPixmap);
    if (shot == nullptr) {
        return image;
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            // The pixels are stored row by row. The masks come from the image itself, so screens
            // of other colour depths work too.
            image.pixels[static_cast<std::size_t>(y * width + x)] =
                Rgb{channel(pixel, shot->red_mask), channel(pixel, shot->green_mask), channel(pixel, shot->blue_mask)};
        }
    }
    XDestroyImage(shot);
    return image;
}

// Undoes the program's enlargement by reading one window pixel from the middle of each block. For
// a 320 x 200 frame in a 1000 x 700 window, pixel (10, 5) is read at (51, 66), the same point that
// pointAt() aims at. The margins and the rest of each block are not looked at.
std::optional<RgbImage> XSession::frame(int widthPx, int heightPx)
{
    const RgbImage shot = screenshot();
    const int scale = std::min(shot.width / widthPx, shot.height / heightPx);
    // The window is smaller than the frame, or no screenshot could be taken.
    if (scale < 1) {
        return std::nullopt;
    }
    const int left = (shot.width - widthPx * scale) / 2;
    const int top = (shot.height - heightPx * scale) / 2;
    RgbImage frame{widthPx, heightPx, {}};
    frame.pixels.reserve(static_cast<std::size_t>(widthPx) * static_cast<std::size_t>(heightPx));
    for (int y = 0; y < heightPx; ++y) {
        for (int x = 0; x < widthPx; ++x) {
            frame.pixels.push_back(shot.at(left + x * scale + scale / 2, top + y * scale + scale / 2));
        }
    }
    return frame;
}

::testing::AssertionResult XSession::waitForFrame(int widthPx, int heightPx,
                                                  const std::function<std::string(const RgbImage&)>& check,
                                                  const std::string& name, milliseconds timeout)
{
    // Holds the reason from the latest try, which is the one reported when the time is up.
    std::string mismatch;
    const bool matched = pollUntil(
        [&] {
            if (!running()) {
                return true;
            }
            const auto image = frame(widthPx, heightPx);
            if (!image) {
                const auto [width, height] = windowSize();
                mismatch = "the window is " + std::to_string(width) + "x" + std::to_string(height) +
                           ", smaller than the frame";
                return false;
            }
            // check returns an empty string for a match and otherwise says what differs.
            mismatch = check(*image);
            return mismatch.empty();
        },
        timeout);
    // A program that has ended is a failure even if its last frame matched, and its output is more
    // telling than a mismatch.
    if (!running()) {
        return ::testing::AssertionFailure()
               << name << ": the program ended with status " << *m_exitStatus << "; its output:\n"
               << output();
    }
    if (matched) {
        return ::testing::AssertionSuccess();
    }
    // The name becomes a file name in the current directory, so it must be fit for one.
    const std::string path = name + ".png";
    // Taken after the last try, so the picture can be slightly newer than the mismatch described.
    writePng(path, screenshot());
    return ::testing::AssertionFailure() << name << ": not shown within " << timeout.count() << " ms: " << mismatch
                                         << " (the window is saved as "
                                         << (std::filesystem::current_path() / path).string() << ")";
}

// Sends the message a window manager sends when the user clicks the close button. The program
// decides what to do with it, and the call does not wait for that.
void XSession::requestClose()
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that made the window.
    XSendEvent(m_display, m_window, False, NoEventMask, &event);
    // No answer is awaited here, so without the flush the event could stay in Xlib's buffer.
    XFlush(m_display);
}

// Takes the window away without asking the program, unlike requestClose(). m_window keeps the old
// id, so later calls on it fail.
void XSession::destroyWindow()
{
    XDestroyWindow(m_display, m_window);
    XSync(m_display, False);
}

void XSession::resizeWindow(int widthPx, int heightPx)
{
    XResizeWindow(m_display, m_window, static_cast<unsigned>(widthPx), static_cast<unsigned>(heightPx));
    // The server has handled the request after this, but the program may redraw later;
    // waitForFrame() covers that gap.
    XSync(m_display, False);
}

// Asks without blocking and collects the exit status when the program has ended. A child can be
// waited for just once, so the status is kept and later calls answer from it.
bool XSession::running()
{
    // The test of m_pid matters for waitpid too: with -1 it would collect any child of the test
    // process.
    if (m_exitStatus || m_pid <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_exitStatus = statusOf(status);
        return false;
    }
    return true;
}

// Returns nullopt if the program still runs when the time is up, and leaves it running.
std::optional<int> XSession::waitForExit(milliseconds timeout)
{
    pollUntil([&] { return !running(); }, timeout);
    return m_exitStatus;
}

WindowManager::WindowManager()
{
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) {
        throw std::runtime_error("cannot open the X display; run the end-to-end tests under scripts/with-xvfb");
    }
    m_pid = fork();
    if (m_pid < 0) {
        throw std::runtime_error("cannot start openbox");
    }
    if (m_pid == 0) {
        // Keeps openbox's messages out of the test's output.
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Owning the screen comes early in openbox's start; a window mapped before its event
    // loop runs may stay unmanaged. A window of our own that it has framed shows that the
    // loop runs.
    const Window probe = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(m_display, probe);
    XSync(m_display, False);
    const bool ready = pollUntil([&] {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!managing() || XQueryTree(m_display, probe, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree(children);
        // Openbox frames a window by making it the child of a window of its own, so a parent other
        // than the root means that it is managed.
        return parent != root;
    });
    // Removed before any test looks at the screen, whether or not openbox was ready.
    XDestroyWindow(m_display, probe);
    XSync(m_display, False);
    if (!ready) {
        // The destructor does not run after the throw, so the process and the connection are ended
        // here.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        XCloseDisplay(m_display);
        throw std::runtime_error("openbox did not take over the screen");
    }
}

WindowManager::~WindowManager()
{
    // SIGTERM lets openbox shut down in order, and the wait collects the process.
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    // The next test must find the screen without a window manager.
    pollUntil([&] { return !managing(); });
    XCloseDisplay(m_display);
}

// A window manager owns the screen's WM_S0 selection while it runs.
bool WindowManager::managing() { return XGetSelectionOwner(m_display, XInternAtom(m_display, "WM_S0", False)) != None; }

// What was seen under Wine 8 with openbox, traced on Wine's side and read back from the X
// server, about one switch in twenty: the program makes its window a borderless popup of
// the monitor's size, and Wine asks openbox for full screen. Openbox first takes the frame
// away and shows the window at its earlier size in the corner; Wine takes that for the
// size of the window on the Windows side, and a borderless window of that size is one
// that cannot be resized, so Wine tells the window manager that its smallest and largest
// size are both that size. When openbox reads that before it fills the screen, the window
// stays at the earlier size for good, while its state says full screen. Windows has no
// such round trip, and Wine without a window manager sizes the X window at once.
std::unique_ptr<WindowManager> fullScreenDesktop()
{
    if (testsWindowsProgram())
        return nullptr;
    // Openbox runs for as long as the caller keeps the returned pointer.
    return std::make_unique<WindowManager>();
}

// Starts an Xvfb of its own and waits until it has told its display number, so a client can
// connect as soon as the constructor returns.
PrivateXServer::PrivateXServer(int depthBits)
{
    const std::string screen = "1280x1024x" + std::to_string(depthBits);
    int ends[2];
    if (pipe(ends) != 0) {
        throw std::runtime_error("cannot make a pipe for Xvfb");
    }
    m_pid = fork();
    if (m_pid < 0) {
        throw std::runtime_error("cannot start Xvfb");
    }
    if (m_pid == 0) {
        close(ends[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // With -displayfd the server picks a free display number itself and writes it to this
        // descriptor, which stays open across the exec.
        const std::string fd = std::to_string(ends[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // If Xvfb dies before it writes, the read below then sees the end of the pipe instead of
    // waiting for ever.
    close(ends[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    close(ends[0]);
    // Xvfb ended without writing. It must be collected here, as the destructor does not run after
    // the throw.
    if (number.empty()) {
        end();
        throw std::runtime_error("Xvfb gave no display number");
    }
    m_display = ":" + number;
}

PrivateXServer::~PrivateXServer() { end(); }

// A stopped server keeps its connections open but answers nothing. Until thaw(), a call in this
// process that waits for its reply blocks as well.
void PrivateXServer::freeze()
{
    if (m_pid > 0)
        kill(m_pid, SIGSTOP);
}

void PrivateXServer::thaw()
{
    if (m_pid > 0)
        kill(m_pid, SIGCONT);
}

void PrivateXServer::end()
{
    if (m_pid > 0) {
        // A stopped server would hold the signal until it went on.
        kill(m_pid, SIGCONT);
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        // Marks the server as gone, so a second end() or a late freeze() does not signal a process
        // id that may belong to another process by then.
        m_pid = -1;
    }
}

// Notes the current layout before setting the new one, so the destructor can put it back.
// setxkbmap runs here without the prefix of tool(), so the change is made on the test process's
// own display.
KeyboardLayout::KeyboardLayout(const std::string& layout)
{
    std::string query;
    if (runTool({"setxkbmap", "-query"}, &query) != 0) {
        throw std::runtime_error("setxkbmap -query failed");
    }
    std::istringstream lines(query);
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        // A line such as "layout:     us" gives the field "layout" and the value "us". A field
        // that is not listed leaves its member empty.
        const std::string field = line.substr(0, colon);
        const auto start = line.find_first_not_of(' ', colon + 1);
        const std::string value = start == std::string::npos ? "" : line.substr(start);
        if (field == "layout") {
            m_layout = value;
        } else if (field == "variant") {
            m_variant = value;
        } else if (field == "options") {
            m_options = value;
        }
    }
    if (runTool({"setxkbmap", layout}) != 0) {
        throw std::runtime_error("setxkbmap " + layout + " failed");
    }
}

KeyboardLayout::~KeyboardLayout()
{
    // setxkbmap adds options to those already set, so the empty -option clears them first and the
    // saved ones follow. Where the query named no layout, "us" is used.
    std::vector<std::string> arguments{
        "setxkbmap", "-layout", m_layout.empty() ? "us" : m_layout, "-variant", m_variant, "-option", ""};
    if (!m_options.empty()) {
        arguments.insert(arguments.end(), {"-option", m_options});
    }
    runTool(arguments);
}

// Adds up the voluntary context switches of the process's threads, which grow when a thread goes
// to sleep to wait for something. The count runs from each thread's start, so compare two calls:
// 120 and then 125 means 5 in between. A thread that ends in between takes its share out of the
// total.
long wakeUps(pid_t pid)
{
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        // If the thread has ended since it was listed, the file does not open and adds nothing.
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

} // namespace sprite::test
