// Times input events to the first changed pixels of a window, read back from the X
// server: the latency a person at the screen sees, whatever the program's own trace says.
//
// window-latency WINDOW-ID FRAME-WIDTH FRAME-HEIGHT reads commands from its input, one a
// line, and answers each with one line:
//   key NAME X Y W H          a key (NAME is a keysym name, "ctrl+" before it for Ctrl)
//   click FX FY X Y W H       the left button pressed over frame pixel (FX, FY)
//   sleep MS                  a pause
// X Y W H is the region of the frame, in the program's frame pixels, that the event
// must change. The region is read just before the event is sent; after it, the region
// is read again and again until a pixel differs, and the answer is "ms" with the time
// between sending the event and that read, or "timeout" after two seconds. The frame is
// placed in the window as the program places it: scaled by the largest whole factor that
// fits, in the middle.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(2);

struct Placement {
    int scale = 1;
    int left = 0;
    int top = 0;
};

class WindowProbe {
public:
    WindowProbe(Display* display, Window window, int frameW, int frameH)
        : m_display(display)
        , m_window(window)
        , m_frameW(frameW)
        , m_frameH(frameH)
    {
    }

    // Read afresh for every event, since the window may be resized between two.
    Placement placement() const
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_display, m_window, &attributes);
        Placement p;
        p.scale = std::max(1, std::min(attributes.width / m_frameW, attributes.height / m_frameH));
        p.left = (attributes.width - m_frameW * p.scale) / 2;
        p.top = (attributes.height - m_frameH * p.scale) / 2;
        return p;
    }

    std::vector<char> pixels(const Placement& p, int x, int y, int w, int h) const
    {
        XImage* image =
            XGetImage(m_display, m_window, p.left + x * p.scale, p.top + y * p.scale,
                      static_cast<unsigned>(w * p.scale), static_cast<unsigned>(h * p.scale), AllPlanes, ZPixmap);
        if (image == nullptr)
            return {};
        std::vector<char> bytes(image->data, image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
        XDestroyImage(image);
        return bytes;
    }

    Window window() const { return m_window; }

private:
    Display* m_display;
    Window m_window;
    int m_frameW;
    int m_frameH;
};

// Xlib reports a failed request through this handler; the read that failed gives an empty
// image and the event is answered as a timeout rather than ending the run.
int ignoreError(Display*, XErrorEvent*) { return 0; }

void sendKey(Display* display, const std::string& keyName)
{
    std::string name = keyName;
    bool ctrl = false;
    if (name.rfind("ctrl+", 0) == 0) {
        ctrl = true;
        name = name.substr(5);
    }
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    if (ctrl)
        XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: window-latency WINDOW-ID FRAME-WIDTH FRAME-HEIGHT < commands\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window-latency: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "window-latency: the X server has no XTEST extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreError);
    const Window window = std::strtoul(argv[1], nullptr, 0);
    WindowProbe probe(display, window, std::atoi(argv[2]), std::atoi(argv[3]));
    // There is no window manager under Xvfb: the focus is given to the window directly,
    // so that the keys go to it as a person's would.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "sleep") {
            int ms = 0;
            in >> ms;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            std::cout << "ok" << std::endl;
            continue;
        }
        std::string keyName;
        int pointerX = 0, pointerY = 0;
        if (command == "key")
            in >> keyName;
        else if (command == "click")
            in >> pointerX >> pointerY;
        else {
            std::cout << "error unknown command" << std::endl;
            continue;
        }
        int x = 0, y = 0, w = 0, h = 0;
        in >> x >> y >> w >> h;
        if (!in || w <= 0 || h <= 0) {
            std::cout << "error bad region" << std::endl;
            continue;
        }
        const Placement p = probe.placement();
        if (command == "click") {
            // The move is sent and taken before the time starts: only the press is timed.
            XTestFakeMotionEvent(display, DefaultScreen(display), 0, 0, CurrentTime);
            int rootX = 0, rootY = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, DefaultRootWindow(display),
                                  p.left + pointerX * p.scale + p.scale / 2, p.top + pointerY * p.scale + p.scale / 2,
                                  &rootX, &rootY, &child);
            XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
            XSync(display, False);
        }
        const std::vector<char> before = probe.pixels(p, x, y, w, h);
        const auto sent = Clock::now();
        if (command == "key")
            sendKey(display, keyName);
        else {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XFlush(display);
        }
        bool changed = false;
        auto seen = sent;
        while (Clock::now() - sent < kTimeout) {
            const std::vector<char> now = probe.pixels(p, x, y, w, h);
            seen = Clock::now();
            if (!now.empty() && !before.empty() && now != before) {
                changed = true;
                break;
            }
        }
        if (command == "click") {
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XSync(display, False);
        }
        if (changed)
            std::cout << "ms " << std::chrono::duration<double, std::milli>(seen - sent).count() << std::endl;
        else
            std::cout << "timeout" << std::endl;
    }
    XCloseDisplay(display);
    return 0;
}
