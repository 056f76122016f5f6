#pragma once

#include "console/device.h"
#include "console/host/end_signals.h"
#include "console/sdl/frame_conversion.h"
#include "console/sdl/timing_trace.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;
struct SDL_Surface;
struct SDL_PixelFormat;
union SDL_Event;

namespace sprite {

// What the window shows of the program it belongs to: the title, and the icon as
// iconSizePx x iconSizePx pixels, row by row from the top, each as red, green, blue and
// alpha bytes. Without icon pixels the window keeps the desktop's own icon.
struct WindowIdentity {
    std::string title;
    int iconSizePx = 0;
    std::vector<std::uint8_t> iconRgba;
};

// The real screen and keyboard: a resizable window that shows the frame at the largest
// whole-number scale that fits, letterboxed in black, drawn straight into the window's
// surface, and the host keyboard turned into
// KeyStrings. Throws std::runtime_error when SDL cannot start or make the window. The end
// signals and the loss of the display arrive with the events, for the console to end
// the run in its own way.
class SdlDevice : public Device {
public:
    // The window opens sized for a first frame of this size.
    SdlDevice(const WindowIdentity& identity, int firstWidthPx, int firstHeightPx);
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    void present(const Frame& frame, const Palette& palette) override;
    HostEvents takeEvents() override;
    void waitForEvents(int timeoutMs) override;
    void sleepMs(int ms) override;
    std::uint64_t nowMs() override;
    int refreshHz() override { return m_refreshHz; }
    // A short grey flash around the picture; the frame itself is left alone.
    void bell() override;

private:
    struct SdlLibrary {
        SdlLibrary();
        ~SdlLibrary();
        // Set when SDL_Quit must not be called: it would wait on the display.
        bool leftToTheSystem = false;
        SdlLibrary(const SdlLibrary&) = delete;
        SdlLibrary& operator=(const SdlLibrary&) = delete;
    };
    struct Destroy {
        void operator()(SDL_Window* window) const;
        void operator()(SDL_Surface* surface) const;
    };

    bool displayLost() const;
    void startEndWatcher();
    void stopEndWatcher();
    void handle(const SDL_Event& event);
    void handleKeyDown(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    bool textEventIsNext() const;
    void toggleFullscreen();
    void setWindowIcon(const WindowIdentity& identity);
    // The window's pixel of each palette entry, for a surface of this format.
    void preparePixels(const SDL_PixelFormat* format);
    void render();
    void endBellIfDue();
    void fitWindowToFrame(bool firstFrame);
    // The largest whole scale at which the frame, with the given room beside and below
    // it, fits the display's usable area; at least 1.
    int fittingScale(int frameWidthPx, int frameHeightPx, int displayIndex, int spareWidthPx, int spareHeightPx) const;
    void readRefreshRate();

    SdlLibrary m_library;
    std::unique_ptr<SDL_Window, Destroy> m_window;
    // Only for a window whose surface is not 32-bit: the picture is drawn here and
    // converted as it is copied to the window.
    std::unique_ptr<SDL_Surface, Destroy> m_shadow;

    // The last frame shown, so that an exposed or resized window is drawn again without
    // the console, and the palette it went through.
    Frame m_frame;
    Palette m_palette{};
    bool m_havePalette = false;
    // The palette in the pixels of the surface drawn on last; its format, or 0 when the
    // palette changed since.
    PixelTable m_pixelOf{};
    std::uint32_t m_pixelFormat = 0;

    HostEvents m_pending;
    // The modifier keys held, as of the last key event taken: a mouse event carries those
    // held when it happened. SDL's own state (SDL_GetModState) is already that of the
    // last event queued, which may come after the mouse event, as when Shift is let go
    // right behind a click.
    std::uint16_t m_modifiers = 0;
    // A hang-up or a request to terminate came: the run ends with it, and nothing of the
    // window is taken down, since a display that no longer answers would hold the end.
    bool m_endedFromOutside = false;
    int m_refreshHz = 60;
    std::uint64_t m_bellEndsMs = 0;
    bool m_bellShowing = false;
    // The window size that this device chose last; while the window still has it the
    // user has not resized the window, and a new frame size may resize it again.
    int m_chosenWidth = 0;
    int m_chosenHeight = 0;
    TimingTrace m_timing;

    // The end signals wake the event wait. On X11 the wait sleeps on the display's
    // connection and on this wake together; elsewhere SDL sleeps on its own, and a
    // watcher thread that sleeps on the wake sends SDL an event of a type of its own.
    host::EndSignalWake m_endWake;
    std::thread m_endWatcher;
    std::atomic<bool> m_endWatcherStopping{false};
};

} // namespace sprite
