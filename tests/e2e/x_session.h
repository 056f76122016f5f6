#pragma once

#include "support/png_image.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Xlib's own headers define macros (None, Bool, Status) that clash with other code, so
// they stay in the .cpp file.
struct _XDisplay;

namespace sprite::test {

using std::chrono::milliseconds;

// How long a wait for the program may take before the test fails. Generous, because a
// loaded machine can be slow; a passing test never waits this long.
inline constexpr milliseconds kE2eTimeout{8000};

// Files put into the program's working directory before it starts: name and bytes.
using WorkFiles = std::vector<std::pair<std::string, std::string>>;

struct SessionOptions {
    // Extra environment variables for the program, as NAME=value. DISPLAY=... names the
    // X display for the program and for the session itself.
    std::vector<std::string> environment{};
    // The program's command-line arguments.
    std::vector<std::string> arguments{};
    WorkFiles files{};
    // Resource limits of the program (RLIMIT_FSIZE, RLIMIT_AS...), set as prlimit sets them.
    std::vector<std::pair<int, unsigned long long>> limits{};
    // Standard output and standard error go to a pipe whose reader has gone.
    bool outputToClosedPipe = false;
    // Standard output and standard error go through a pipe to the output file, so that
    // a limit on the program's file sizes does not cut what it says.
    bool outputThroughPipe = false;
};

// The real program running in the X server named by DISPLAY, with a fresh temporary
// directory as its working directory. The program is the one this build made, or the one
// SPRITE_EDITOR_E2E_PROGRAM names, started through SPRITE_EDITOR_E2E_LAUNCHER when that is
// set (the Windows build's tests run its .exe with "wine"). The constructor starts it, waits for its window
// and gives the window the keyboard focus; the destructor kills the program if it is
// still running and removes the directory. Failures to start throw std::runtime_error,
// which the test reports with the message.
class XSession {
public:
    explicit XSession(SessionOptions options = {});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::filesystem::path& workDir() const { return m_workDir; }
    // The working directory as the program names it: the path itself, or for a Windows
    // build under Wine its windowsPathOf, on Wine's drive Z:.
    std::string shownDirectory() const;
    pid_t pid() const { return m_pid; }
    // Everything the program wrote to stdout and stderr so far.
    std::string output() const;

    // Keys go through the X test extension to the focused window, as real key presses:
    // SDL ignores events sent to a window directly.
    // key() takes key names as xdotool knows them: "2", "Return", "Escape", "Up", "ctrl+c".
    void key(std::initializer_list<std::string_view> keyNames);
    // burst() presses the key count times without a pause, faster than frames go out.
    void burst(std::string_view keyName, int count);
    // type() types the characters of the text with the current keyboard layout.
    void type(std::string_view text);
    // Gives the program's window the keyboard focus again.
    void focus();
    // The pointer moved over the middle of a pixel of the frame that the window shows
    // (of the given size, at a whole-number scale, centred), through the X test extension
    // like the keys.
    void pointAt(int frameX, int frameY, int frameWidthPx, int frameHeightPx);
    // Buttons through the X test extension: xdotool's words, such as {"mousedown", "1"},
    // {"click", "3"} or {"click", "--repeat", "2", "4"} (the wheel: 4 up, 5 down).
    void mouse(std::initializer_list<std::string_view> xdotoolWords);

    // The window's size in pixels.
    std::pair<int, int> windowSize();
    // The size of the X screen the window is on, in pixels.
    std::pair<int, int> screenSize();
    // The width and height of the first icon that the window offers the desktop
    // (_NET_WM_ICON), or nullopt if it offers none.
    std::optional<std::pair<int, int>> iconSize();
    // The height of the frame that a window manager puts above and below the window
    // (_NET_FRAME_EXTENTS), 0 without a window manager.
    int frameHeightPx();
    // What the window shows.
    RgbImage screenshot();
    // What the window shows, read back as a frame of the given size: the frame fills the
    // window at a whole-number scale, centred, so each frame pixel is read at the centre
    // of its square. nullopt while the window is smaller than the frame.
    std::optional<RgbImage> frame(int widthPx, int heightPx);

    // Polls the screen until check, given the window read back as a frame of the given
    // size, returns an empty text. Otherwise the failure holds check's last text, and the
    // last screenshot is saved as <name>.png in the test's working directory.
    ::testing::AssertionResult waitForFrame(int widthPx, int heightPx,
                                            const std::function<std::string(const RgbImage&)>& check,
                                            const std::string& name, milliseconds timeout = kE2eTimeout);

    // Asks the window to close, as a window manager does when the user clicks its close button.
    void requestClose();
    // Destroys the program's window from this connection, as a misbehaving client could.
    void destroyWindow();
    // Resizes the program's window, as a user dragging its edge does.
    void resizeWindow(int widthPx, int heightPx);
    // The exit status once the program has ended, or nullopt if it still runs after timeout.
    std::optional<int> waitForExit(milliseconds timeout = kE2eTimeout);
    bool running();

private:
    void start(const SessionOptions& options);
    // Kills the program if it still runs and removes what the session made.
    void stop();
    void waitForWindow();
    // A tool's command line, run against the session's display.
    std::vector<std::string> tool(std::vector<std::string> arguments) const;
    // Runs such a command line; a status other than 0 throws std::runtime_error.
    static void runToolOrThrow(const std::vector<std::string>& arguments);
    // The program's viewable window at or below parent, or 0.
    unsigned long findWindow(unsigned long parent);

    std::string m_displayName;
    std::filesystem::path m_workDir;
    std::filesystem::path m_outputPath;
    pid_t m_pid = -1;
    std::optional<int> m_exitStatus;
    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
};

// A key or a mouse button held down through the X test extension for the lifetime of
// the object: Shift or Ctrl around clicks, a button through a drag. It comes up again
// however the test ends, so that a failed check leaves nothing held for the tests after it.
class HeldInput {
public:
    enum class Kind { Key, Button };
    // A key by xdotool's name ("shift", "ctrl"), a button by its number ("1", "3").
    HeldInput(XSession& session, Kind kind, std::string name);
    ~HeldInput();
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

private:
    XSession& m_session;
    Kind m_kind;
    std::string m_name;
};

// A run of the program that should end without opening a window.
struct WindowlessRun {
    int status = -1;                    // the exit status, or -1 if it still ran after the time-out
    std::string out;                    // what it wrote to standard output
    std::string errors;                 // and to standard error
    int windowsMade = 0;                // windows that any program made on the X server during the run
    std::vector<std::string> filesLeft; // the names in the working directory afterwards, sorted
};

// Runs the real program with the arguments to its end, in a fresh working directory
// holding the files, while watching the X server for new windows.
WindowlessRun runWithoutWindow(const std::vector<std::string>& arguments, const WorkFiles& files = {},
                               const std::vector<std::pair<int, unsigned long long>>& limits = {});

// Whether the program under test is a Windows build run under Wine, and that program.
bool testsWindowsProgram();
std::filesystem::path programUnderTest();

// A path of this machine as a Windows program under Wine names it: the same place on
// Wine's drive Z:, with backslashes ("Z:\tmp\sprite-e2e-...").
std::string windowsPathOf(const std::filesystem::path& path);

// Polls condition every few milliseconds until it holds or timeout passes.
// Times the process went to sleep and was woken, all its threads together, from Linux's
// /proc; a program under Wine shows Wine's own threads there.
long wakeUps(pid_t pid);

bool pollUntil(const std::function<bool()>& condition, milliseconds timeout = kE2eTimeout);

// Runs a program with arguments (looked up in PATH) and returns its exit status; its
// stdout goes into *output when given.
int runTool(const std::vector<std::string>& arguments, std::string* output = nullptr);

// A window manager (openbox) on the X server named by DISPLAY for the lifetime of the
// object, for the tests of what a desktop does with the window: full screen, and the
// frame around it. Start it before the session; the other tests run without one.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    bool managing();

    pid_t m_pid = -1;
    _XDisplay* m_display = nullptr;
};

// The desktop for a test of full screen. The Linux program asks the window manager for it
// (_NET_WM_STATE), so it gets openbox. The Windows program sets its window to the
// monitor's size itself, as on Windows; under Wine with a window manager that becomes a
// round trip that may end windowed (see fullScreenDesktop in x_session.cpp), while Wine's
// X11 driver without one sizes the X window itself. Empty then.
std::unique_ptr<WindowManager> fullScreenDesktop();

// A private X server for a test that ends it while a program uses it, or that needs a
// display unlike the shared one. The constructor
// starts it and waits until it accepts connections; the destructor ends it if the test
// has not.
class PrivateXServer {
public:
    // A screen of 1280 x 1024 pixels of the given depth in bits.
    explicit PrivateXServer(int depthBits = 24);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // The display name, such as ":5".
    const std::string& display() const { return m_display; }
    // Ends the server, as when the machine's display goes away.
    void end();
    // Stops the server (SIGSTOP) and lets it go on again, as a hung compositor or a
    // stalled forwarded connection holds every client's requests.
    void freeze();
    void thaw();

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Sets the X keyboard layout (e.g. "de", so that xdotool types "]" as AltGr+9) for the
// lifetime of the object, and puts the previous layout back afterwards. Set it before
// starting the program so that its keymap is the new one from the start.
class KeyboardLayout {
public:
    explicit KeyboardLayout(const std::string& layout);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

private:
    std::string m_layout;
    std::string m_variant;
    std::string m_options;
};

} // namespace sprite::test
