#pragma once

struct SDL_Window;

namespace sprite {

// How the program treats the X display behind its window. Xlib's own handlers end the
// process on the spot, both for a protocol error and for a lost connection, which would
// lose the sprite and turn a normal end into a failure.

// Installed before SDL starts, so that the handler SDL puts in front of it passes
// errors on to this one. Errors about a window that no longer exists are ignored where
// they are harmless: a wake-up that SDL sends to its own window on its second
// connection may reach the server just after the window went away on the first. Every
// other error is reported as before.
void installX11ErrorHandlers();

// Once the window exists: a lost connection to its display no longer ends the process
// but only leaves a mark (Xlib then turns every further request into a no-op), so that
// the program can end in its own way. Does nothing when the window is not on X11.
void watchX11Connection(SDL_Window* window);

// Whether the connection to the window's display has been lost, or another client has
// destroyed the window; either way nothing more can be shown.
bool x11WindowGone();

// The window is about to be destroyed: errors about windows are expected from now on.
void x11WindowClosing();

// The descriptor of the window's display connection, for a wait that sleeps until the
// display sends something; -1 when the window is not on X11.
int x11ConnectionDescriptor();

// Sends what Xlib holds back and reads what has already arrived, without waiting;
// true when events wait in Xlib's queue, which a wait on the descriptor would not see.
bool x11EventsQueued();

} // namespace sprite
