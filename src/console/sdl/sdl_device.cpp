#include "console/sdl/sdl_device.h"

#include "console/host/end_signals.h"
#include "console/host/environment.h"
#include "console/message_quoting.h"
#include "console/sdl/key_mapping.h"
#include "console/sdl/x11_connection.h"

#include <SDL.h>
#if defined(SDL_VIDEO_DRIVER_WINDOWS)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <SDL_syswm.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// SDL loads libdbus (for the screen saver and input methods), which keeps a small
// allocation to the end of the process on purpose. LeakSanitizer reads this hook from the
// program itself, so every sanitizer run of the real binary keeps leak detection on
// without a suppression file to pass along.
#if defined(__SANITIZE_ADDRESS__)
#define SPRITE_EDITOR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPRITE_EDITOR_LEAK_CHECKED 1
#endif
#endif
#if SPRITE_EDITOR_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// The list of suppressions used would otherwise follow every run on standard error.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace sprite {
namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr int kBellFlashMs = 60;
// Room left around the first window, for a window manager's frame, whose size is not
// known before the window is shown.
constexpr int kDesktopMarginPx = 64;

[[noreturn]] void fail(const char* what) { throw DeviceFailure(std::string(what) + ": " + SDL_GetError()); }

// SDL's offscreen and dummy drivers show nothing. SDL falls back to them when no display
// answers, and the program would then run invisibly for ever; they are used only when
// SDL_VIDEODRIVER asks for them.
bool showsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

bool isSet(const char* variable) { return !host::environmentVariable(variable).value_or("").empty(); }

// Every video driver of this SDL that can show a window, in SDL's order of preference.
// Wayland's is left out without WAYLAND_DISPLAY: its library would look for a default
// server and print its own complaint about XDG_RUNTIME_DIR before the program's message.
std::string visibleDrivers()
{
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || showsNothing(name) || (std::string_view(name) == "wayland" && !isSet("WAYLAND_DISPLAY")))
            continue;
        list += (list.empty() ? "" : ",") + std::string(name);
    }
    return list;
}

// Why no window could be opened, in words a user can act on.
std::string noWindowReason()
{
    const std::string display = host::environmentVariable("DISPLAY").value_or("");
    const std::string wayland = host::environmentVariable("WAYLAND_DISPLAY").value_or("");
    const std::string sdlReason = SDL_GetError();
    if (!display.empty())
        return "the display " + quotedForMessage(display, Quotes::IfNeeded) + " does not answer (" + sdlReason + ")";
    if (wayland.empty())
        return "no display is set (DISPLAY is empty)";
    return sdlReason;
}

[[noreturn]] void failToOpenWindow() { throw std::runtime_error("cannot open a window: " + noWindowReason()); }

#if defined(SDL_VIDEO_DRIVER_WINDOWS)
// Windows asks each window whether the session may end, and then says that it ends, in
// messages sent to the window itself, which SDL's message hook (it sees only the posted
// ones) never gets; the system event of each reaches this filter while the window
// handles the message. The two wake the wait; SDL's other system events are dropped.
int noteSessionEnd(void*, SDL_Event* event)
{
    if (event->type != SDL_SYSWMEVENT)
        return 1;
    const SDL_SysWMmsg* message = event->syswm.msg;
    return message != nullptr && message->subsystem == SDL_SYSWM_WINDOWS &&
                   host::noteSessionMessage(message->msg.win.msg, message->msg.win.wParam)
               ? 1
               : 0;
}
#endif

} // namespace

SdlDevice::SdlLibrary::SdlLibrary()
{
    // SDL would turn SIGINT and SIGTERM into a quit event, which a question on the screen
    // ignores; the program's own handlers only mark the signals, and the console decides.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    host::catchEndSignals();
    installX11ErrorHandlers();
    const bool driverAsked = isSet("SDL_VIDEODRIVER");
#if !defined(_WIN32)
    // With no display named there is nothing to try, and trying would only add the
    // drivers' own messages to the program's.
    if (!driverAsked && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        failToOpenWindow();
#endif
    if (!driverAsked)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, visibleDrivers().c_str());
    // Only video: the joystick and sensor subsystems would make SDL poll, and waiting
    // for events would no longer let the CPU sleep.
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        failToOpenWindow();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverAsked && (driver == nullptr || showsNothing(driver))) {
        SDL_Quit();
        failToOpenWindow();
    }
#if defined(SDL_VIDEO_DRIVER_WINDOWS)
    SDL_SetEventFilter(noteSessionEnd, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

SdlDevice::SdlLibrary::~SdlLibrary()
{
    // With its display gone SDL would wait for ever for answers that cannot come; the
    // process is ending, and the system takes back what SDL holds.
    if (!x11WindowGone() && !leftToTheSystem)
        SDL_Quit();
}

void SdlDevice::Destroy::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlDevice::Destroy::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

SdlDevice::SdlDevice(const WindowIdentity& identity, int firstWidthPx, int firstHeightPx)
{
    // Leaving full screen with Alt+Tab should not hide the program.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The frame is at most 640 x 480 and goes out only when it changed, so it is scaled
    // on the CPU straight into the window's own pixels. Behind the window surface SDL
    // would otherwise put an OpenGL texture, which adds about 90 ms to the start and tens
    // of megabytes (a hundred with a software OpenGL driver). Drivers without a surface
    // of their own (Wayland) keep SDL's texture; Windows uses its own surface anyway. The
    // environment variable SDL_FRAMEBUFFER_ACCELERATION still overrides this.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && std::string_view(driver) == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // Sized for the first frame from the start, so the window does not jump when it comes.
    const int scale = fittingScale(firstWidthPx, firstHeightPx, 0, kDesktopMarginPx, kDesktopMarginPx);
    m_chosenWidth = firstWidthPx * scale;
    m_chosenHeight = firstHeightPx * scale;
    m_window.reset(SDL_CreateWindow(identity.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    m_chosenWidth, m_chosenHeight,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!m_window) {
        failToOpenWindow();
    }
    watchX11Connection(m_window.get());
    if (SDL_GetWindowSurface(m_window.get()) == nullptr) {
        fail("cannot draw in the window");
    }
    setWindowIcon(identity);
    SDL_ShowWindow(m_window.get());
    readRefreshRate();
    SDL_StartTextInput();
    m_modifiers = SDL_GetModState();
    render();
    if (x11ConnectionDescriptor() < 0)
        startEndWatcher();
}

SdlDevice::~SdlDevice()
{
    stopEndWatcher();
    if (displayLost() || m_endedFromOutside) {
        // Nothing can be destroyed on a display that is gone, and a run ended from
        // outside leaves the window to the system: the X server takes it down with the
        // connection when the process ends.
        m_library.leftToTheSystem = true;
        (void)m_window.release();
        return;
    }
    SDL_StopTextInput();
    x11WindowClosing();
}

bool SdlDevice::displayLost() const { return x11WindowGone(); }

// SDL's own wait ends on any event in its queue, and an event pushed from another thread
// wakes it; the watcher turns each wake-up of the end signals into one.
void SdlDevice::startEndWatcher()
{
    const std::uint32_t endEventType = SDL_RegisterEvents(1);
    if (endEventType == static_cast<std::uint32_t>(-1))
        fail("cannot register the event of the end signals");
    m_endWatcher = std::thread([this, endEventType] {
        for (;;) {
            m_endWake.wait(kNoTimeLimit);
            if (m_endWatcherStopping)
                return;
            SDL_Event event{};
            event.type = endEventType;
            SDL_PushEvent(&event);
        }
    });
}

void SdlDevice::stopEndWatcher()
{
    if (!m_endWatcher.joinable())
        return;
    m_endWatcherStopping = true;
    m_endWake.wake();
    m_endWatcher.join();
}

void SdlDevice::present(const Frame& frame, const Palette& palette)
{
    if (displayLost())
        return;
    const bool newSize = frame.widthPx != m_frame.widthPx || frame.heightPx != m_frame.heightPx;
    const bool firstFrame = m_frame.widthPx <= 0 || m_frame.heightPx <= 0;
    m_frame = frame;
    if (newSize) {
        fitWindowToFrame(firstFrame);
    }
    if (!m_havePalette || palette != m_palette) {
        m_palette = palette;
        m_havePalette = true;
        m_pixelFormat = SDL_PIXELFORMAT_UNKNOWN;
    }
    render();
    if (m_timing.enabled()) {
        m_timing.framePresented(nowMs());
    }
}

HostEvents SdlDevice::takeEvents()
{
    if (!displayLost()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1 && !displayLost()) {
            handle(event);
        }
        endBellIfDue();
    }
    m_timing.keysTaken();
    HostEvents events = std::exchange(m_pending, HostEvents{});
    if (const HostEnd signal = host::takeEndSignal(); signal != HostEnd::None) {
        events.end = signal;
        // An interrupt only asks to close while a question waits; the others end the run.
        if (signal != HostEnd::Interrupt)
            m_endedFromOutside = true;
    }
    // A lost display outranks a signal: either way the run ends, but nothing may be
    // drawn any more.
    if (displayLost())
        events.end = HostEnd::DisplayLost;
    return events;
}

void SdlDevice::waitForEvents(int timeoutMs)
{
    if (!m_pending.input.empty() || m_pending.closeRequested || displayLost()) {
        return;
    }
    int waitMs = timeoutMs < 0 ? kNoTimeLimit : timeoutMs;
    if (m_bellShowing) {
        const std::uint64_t now = nowMs();
        const int leftMs = static_cast<int>(m_bellEndsMs > now ? m_bellEndsMs - now : 0);
        waitMs = waitMs == kNoTimeLimit ? leftMs : std::min(waitMs, leftMs);
    }
    const int connection = x11ConnectionDescriptor();
    if (connection >= 0) {
        // The sleep is on the display's connection and on the end signals' wake, and on
        // nothing else: no timer wakes an idle program. What SDL or Xlib hold already
        // would not wake it, so they are looked at first.
        SDL_PumpEvents();
        if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && !x11EventsQueued() && !displayLost()) {
            m_endWake.wait(waitMs, connection);
        }
    } else {
        SDL_Event event;
        const int got = waitMs == kNoTimeLimit ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, waitMs);
        if (got == 1) {
            handle(event);
        }
    }
    endBellIfDue();
}

void SdlDevice::sleepMs(int ms) { SDL_Delay(static_cast<Uint32>(std::max(0, ms))); }

std::uint64_t SdlDevice::nowMs() { return SDL_GetTicks64(); }

void SdlDevice::bell()
{
    if (displayLost())
        return;
    m_bellEndsMs = nowMs() + kBellFlashMs;
    if (!m_bellShowing) {
        m_bellShowing = true;
        render();
    }
}

void SdlDevice::handle(const SDL_Event& event)
{
    const std::size_t inputBefore = m_pending.input.size();
    switch (event.type) {
    case SDL_QUIT: m_pending.closeRequested = true; break;
    case SDL_KEYDOWN:
        m_modifiers = event.key.keysym.mod;
        handleKeyDown(event);
        break;
    case SDL_KEYUP: m_modifiers = event.key.keysym.mod; break;
    case SDL_TEXTINPUT:
        for (KeyString& key : mapTextInput(event.text.text)) {
            m_pending.input.emplace_back(std::move(key));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: handleMouse(event); break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: render(); break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: readRefreshRate(); break;
        // The modifiers may change while another window has the keyboard.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: m_modifiers = SDL_GetModState(); break;
        default: break;
        }
        break;
    default: break;
    }
    // A button coming up or the pointer moving shows nothing new by itself; the frame
    // after a press or a key is timed from the press.
    if (m_pending.input.size() != inputBefore && event.type != SDL_MOUSEBUTTONUP && event.type != SDL_MOUSEMOTION) {
        m_timing.keyArrived(event.common.timestamp);
    }
}

void SdlDevice::handleKeyDown(const SDL_Event& event)
{
    const SDL_Keysym& key = event.key.keysym;
    if (isFullscreenToggle(key.sym, key.mod)) {
        if (event.key.repeat == 0) {
            toggleFullscreen();
        }
        return;
    }
    const auto mapped = mapKeyDown(key.scancode, key.sym, key.mod);
    if (!mapped) {
        return;
    }
    // SDL queues the text of a key press right behind its key-down event.
    if (mapped->textMayFollow && textEventIsNext()) {
        return;
    }
    if (mapped->takesFollowingText) {
        // The host may type the key's letter as well (X11 does for Alt+letter); the
        // key string stands for the whole press.
        SDL_Event next;
        if (textEventIsNext())
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    }
    m_pending.input.emplace_back(mapped->key);
}

void SdlDevice::handleMouse(const SDL_Event& event)
{
    // Touch screens also send made-up mouse events; a tap then works as a click.
    const auto at = [this](int x, int y) {
        int windowWidth = 0;
        int windowHeight = 0;
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GetWindowSize(m_window.get(), &windowWidth, &windowHeight);
        // The window's surface has as many pixels as this, and the frame lies on it.
        SDL_GetWindowSizeInPixels(m_window.get(), &drawableWidth, &drawableHeight);
        return framePointAt(x, y, windowWidth, windowHeight, drawableWidth, drawableHeight, m_frame.widthPx,
                            m_frame.heightPx);
    };
    const auto buttonOf = [](Uint8 button) {
        switch (button) {
        case SDL_BUTTON_LEFT: return MouseEvent::Button::Left;
        case SDL_BUTTON_MIDDLE: return MouseEvent::Button::Middle;
        case SDL_BUTTON_RIGHT: return MouseEvent::Button::Right;
        default: return MouseEvent::Button::None;
        }
    };
    if (m_frame.widthPx <= 0 || m_frame.heightPx <= 0)
        return;
    const bool shift = (m_modifiers & KMOD_SHIFT) != 0;
    const bool ctrl = (m_modifiers & KMOD_CTRL) != 0;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const MouseEvent::Button button = buttonOf(event.button.button);
        if (button == MouseEvent::Button::None)
            return;
        const FramePoint p = at(event.button.x, event.button.y);
        const auto kind = event.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Kind::Press : MouseEvent::Kind::Release;
        m_pending.input.emplace_back(MouseEvent{kind, button, p.xPx, p.yPx, shift, ctrl});
        break;
    }
    case SDL_MOUSEMOTION: {
        // A pointer that only passes over the window changes nothing; moves count while
        // a button is held. Each is kept, so that a curved stroke keeps its shape.
        if ((event.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK)) == 0)
            return;
        const FramePoint p = at(event.motion.x, event.motion.y);
        const MouseEvent move{MouseEvent::Kind::Move, MouseEvent::Button::None, p.xPx, p.yPx, shift, ctrl};
        m_pending.input.emplace_back(move);
        break;
    }
    case SDL_MOUSEWHEEL: {
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const FramePoint p = at(x, y);
        // A fast spin arrives as one event of many notches; each is a step of its own,
        // a few at most, as if the keys were pressed.
        constexpr int kMostNotches = 10;
        const auto kind = notches > 0 ? MouseEvent::Kind::WheelUp : MouseEvent::Kind::WheelDown;
        for (int i = 0; i < std::min(kMostNotches, std::abs(notches)); ++i)
            m_pending.input.emplace_back(MouseEvent{kind, MouseEvent::Button::None, p.xPx, p.yPx, shift, ctrl});
        break;
    }
    default: break;
    }
}

bool SdlDevice::textEventIsNext() const
{
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT;
}

void SdlDevice::toggleFullscreen()
{
    const bool full = (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    render();
}

// A window without its icon still works, so a failure here is not an error.
void SdlDevice::setWindowIcon(const WindowIdentity& identity)
{
    const int sizePx = identity.iconSizePx;
    if (sizePx <= 0 ||
        identity.iconRgba.size() != static_cast<std::size_t>(sizePx) * static_cast<std::size_t>(sizePx) * 4)
        return;
    // The surface only borrows the pixels, and the window's icon is made by reading them.
    void* pixels = const_cast<std::uint8_t*>(identity.iconRgba.data());
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, sizePx, sizePx, 32, sizePx * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(m_window.get(), icon);
        SDL_FreeSurface(icon);
    }
}

void SdlDevice::preparePixels(const SDL_PixelFormat* format)
{
    if (m_pixelFormat == format->format)
        return;
    for (std::size_t i = 0; i < m_palette.size(); ++i) {
        const Rgb& c = m_palette[i];
        m_pixelOf[i] = SDL_MapRGB(format, c.r, c.g, c.b);
    }
    m_pixelFormat = format->format;
}

// Draws the whole window from the kept frame: the picture at its place, the border around
// it, and the bell's flash.
void SdlDevice::render()
{
    // A window whose new surface could not be allocated (a resize under a tight memory
    // limit) cannot be drawn; the user would go on typing into a window that no longer
    // shows what happens, so that ends the run.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window.get());
    if (surface == nullptr) {
        fail("cannot show the picture");
    }
    if (surface->w <= 0 || surface->h <= 0) {
        return; // a minimised window has nothing to draw on
    }
    // The picture is drawn in 32-bit pixels. A window of another depth (a 16-bit display,
    // say) gets them through a surface of that kind, which SDL converts as it copies.
    SDL_Surface* target = surface;
    if (surface->format->BytesPerPixel != 4) {
        if (!m_shadow || m_shadow->w != surface->w || m_shadow->h != surface->h) {
            m_shadow.reset(SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888));
            if (!m_shadow) {
                fail("cannot show the picture");
            }
        }
        target = m_shadow.get();
    } else {
        m_shadow.reset();
    }
    const PixelRect place =
        m_havePalette ? placeFrame(m_frame.widthPx, m_frame.heightPx, target->w, target->h) : PixelRect{};
    const Uint8 grey = m_bellShowing ? 0xAA : 0x00;
    const Uint32 background = SDL_MapRGB(target->format, grey, grey, grey);
    // The border around the picture: above, below, left and right of it.
    const SDL_Rect border[4] = {
        {0, 0, target->w, place.y},
        {0, place.y + place.heightPx, target->w, target->h - place.y - place.heightPx},
        {0, place.y, place.x, place.heightPx},
        {place.x + place.widthPx, place.y, target->w - place.x - place.widthPx, place.heightPx},
    };
    if (place.widthPx <= 0 || place.heightPx <= 0) {
        SDL_FillRect(target, nullptr, background);
    } else {
        SDL_FillRects(target, border, 4, background);
        preparePixels(target->format);
        if (SDL_LockSurface(target) != 0) {
            fail("cannot show the picture");
        }
        drawFrameScaled(m_frame, m_pixelOf, place, target->pixels, target->pitch);
        SDL_UnlockSurface(target);
    }
    if (m_bellShowing) {
        // A frame that fills the whole window leaves no border to flash, so a band
        // along the window's edge flashes as well.
        const int band = std::max(4, std::min(target->w, target->h) / 80);
        const SDL_Rect edges[4] = {
            {0, 0, target->w, band},
            {0, target->h - band, target->w, band},
            {0, 0, band, target->h},
            {target->w - band, 0, band, target->h},
        };
        SDL_FillRects(target, edges, 4, background);
    }
    if (target != surface && SDL_BlitSurface(target, nullptr, surface, nullptr) != 0) {
        fail("cannot show the picture");
    }
    if (SDL_UpdateWindowSurface(m_window.get()) != 0) {
        fail("cannot show the picture");
    }
}

void SdlDevice::endBellIfDue()
{
    if (m_bellShowing && nowMs() >= m_bellEndsMs) {
        m_bellShowing = false;
        render();
    }
}

void SdlDevice::fitWindowToFrame(bool firstFrame)
{
    SDL_Window* window = m_window.get();
    const Uint32 flags = SDL_GetWindowFlags(window);
    if ((flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) != 0) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width != m_chosenWidth || height != m_chosenHeight) {
        return; // the user has chosen a size; keep it
    }
    // The first frame keeps the room that the first window left around it. After that
    // the window keeps about the size it had: a new frame size takes the largest whole
    // scale at which the picture fits the usable desktop with the window manager's title
    // bar and bottom edge above and below it, so that the title bar stays on the desktop.
    // The side edges, a pixel or two, may pass the desktop's edge, as a maximised
    // window's do; counting them would halve a 640 x 480 picture on a 1280-pixel-wide
    // desktop. Without a window manager there is no frame to count.
    int spareWidthPx = kDesktopMarginPx;
    int spareHeightPx = kDesktopMarginPx;
    if (!firstFrame) {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
            top = bottom = 0;
        }
        spareWidthPx = 0;
        spareHeightPx = top + bottom;
    }
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    const int scale = fittingScale(m_frame.widthPx, m_frame.heightPx, display, spareWidthPx, spareHeightPx);
    m_chosenWidth = m_frame.widthPx * scale;
    m_chosenHeight = m_frame.heightPx * scale;
    if (m_chosenWidth != width || m_chosenHeight != height) {
        SDL_SetWindowSize(window, m_chosenWidth, m_chosenHeight);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
}

int SdlDevice::fittingScale(int frameWidthPx, int frameHeightPx, int displayIndex, int spareWidthPx,
                            int spareHeightPx) const
{
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0 || frameWidthPx <= 0 || frameHeightPx <= 0) {
        return 1;
    }
    const int scale = std::min((usable.w - spareWidthPx) / frameWidthPx, (usable.h - spareHeightPx) / frameHeightPx);
    return std::max(1, scale);
}

void SdlDevice::readRefreshRate()
{
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_window.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        m_refreshHz = mode.refresh_rate;
    } else {
        m_refreshHz = kDefaultRefreshHz;
    }
}

} // namespace sprite
