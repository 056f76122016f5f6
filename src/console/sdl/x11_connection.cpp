#include "console/sdl/x11_connection.h"

#if SPRITE_EDITOR_X11

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace sprite {
namespace {

XErrorHandler g_previousErrorHandler = nullptr;
std::atomic<bool> g_windowClosing{false};
std::atomic<bool> g_connectionLost{false};
std::atomic<bool> g_windowDestroyed{false};
std::atomic<unsigned long> g_window{0};
Display* g_display = nullptr;

int onProtocolError(Display* display, XErrorEvent* error)
{
    const bool aboutAGoneWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (aboutAGoneWindow && (error->request_code == X_SendEvent || g_windowClosing))
        return 0;
    // Another client destroyed the program's window: like a lost display, the program
    // can only end, but in its own way.
    if (aboutAGoneWindow && g_window != 0 && error->resourceid == g_window) {
        g_windowDestroyed = true;
        return 0;
    }
    return g_previousErrorHandler != nullptr ? g_previousErrorHandler(display, error) : 0;
}

// Xlib calls this first and then the display's exit handler; it only keeps Xlib from
// printing its own farewell.
int onConnectionError(Display*)
{
    g_connectionLost = true;
    return 0;
}

// Returning from the exit handler, rather than exiting, is what libX11 offers a program
// that wants to outlive its display: the connection is marked dead and later requests
// do nothing. The program notices the mark as soon as SDL returns to it and unwinds
// from its own code; no exception ever passes through SDL's or Xlib's C frames.
void onConnectionLost(Display*, void*) { g_connectionLost = true; }

} // namespace

void installX11ErrorHandlers()
{
    XErrorHandler previous = XSetErrorHandler(onProtocolError);
    if (previous != onProtocolError)
        g_previousErrorHandler = previous;
    XSetIOErrorHandler(onConnectionError);
}

void watchX11Connection(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    g_window = info.info.x11.window;
    g_display = info.info.x11.display;
    XSetIOErrorExitHandler(info.info.x11.display, onConnectionLost, nullptr);
}

bool x11WindowGone() { return g_connectionLost || g_windowDestroyed; }

void x11WindowClosing() { g_windowClosing = true; }

int x11ConnectionDescriptor() { return g_display != nullptr ? ConnectionNumber(g_display) : -1; }

bool x11EventsQueued()
{
    return g_display != nullptr && !x11WindowGone() && XEventsQueued(g_display, QueuedAfterFlush) > 0;
}

} // namespace sprite

#else

namespace sprite {

void installX11ErrorHandlers() {}
void watchX11Connection(SDL_Window*) {}
bool x11WindowGone() { return false; }
void x11WindowClosing() {}
int x11ConnectionDescriptor() { return -1; }
bool x11EventsQueued() { return false; }

} // namespace sprite

#endif
