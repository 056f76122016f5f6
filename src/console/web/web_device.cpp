#include "console/web/web_device.h"

#include "console/web/key_mapping.h"

#include <emscripten.h>

#include <cstddef>

// The page side of the device (device_library.js).
extern "C" {
void sprite_web_present(const std::uint8_t* rgba, int widthPx, int heightPx);
// The oldest event the page holds: 0 for none, 1 for a key (its code, character and
// modifiers filled in), 2 for a request to end the run, 3 for the mouse (its kind in
// character, the modifiers held, its button, and its position in frame pixels in x and y).
int sprite_web_next_event(char* code, int codeSize, int* character, int* modifiers, int* button, int* x, int* y);
int sprite_web_has_events();
void sprite_web_wait(int timeoutMs);
void sprite_web_sleep(int ms);
void sprite_web_bell();
}

namespace sprite {

namespace {

constexpr int kCtrl = 1;
constexpr int kAlt = 2;
constexpr int kShift = 4;
constexpr int kLeftAltAlone = 8;

} // namespace

void WebDevice::present(const Frame& frame, const Palette& palette)
{
    const std::size_t pixels = static_cast<std::size_t>(frame.widthPx) * static_cast<std::size_t>(frame.heightPx);
    m_rgba.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        const Rgb& colour = palette[frame.pixels[i]];
        m_rgba[i * 4] = colour.r;
        m_rgba[i * 4 + 1] = colour.g;
        m_rgba[i * 4 + 2] = colour.b;
        m_rgba[i * 4 + 3] = 255;
    }
    sprite_web_present(m_rgba.data(), frame.widthPx, frame.heightPx);
}

HostEvents WebDevice::takeEvents()
{
    HostEvents events;
    char code[32];
    int character = 0;
    int modifiers = 0;
    int button = 0;
    int x = 0;
    int y = 0;
    for (;;) {
        const int kind = sprite_web_next_event(code, sizeof code, &character, &modifiers, &button, &x, &y);
        if (kind == 0)
            break;
        if (kind == 2) {
            events.end = HostEnd::HangUp;
            continue;
        }
        if (kind == 3) {
            const MouseEvent mouse{static_cast<MouseEvent::Kind>(character),
                                   static_cast<MouseEvent::Button>(button),
                                   x,
                                   y,
                                   (modifiers & kShift) != 0,
                                   (modifiers & kCtrl) != 0};
            events.input.emplace_back(mouse);
            continue;
        }
        const BrowserKey key{code,
                             static_cast<char32_t>(character),
                             (modifiers & kCtrl) != 0,
                             (modifiers & kAlt) != 0,
                             (modifiers & kShift) != 0,
                             (modifiers & kLeftAltAlone) != 0};
        if (auto mapped = mapBrowserKey(key))
            events.input.emplace_back(std::move(*mapped));
    }
    return events;
}

void WebDevice::waitForEvents(int timeoutMs)
{
    if (!sprite_web_has_events())
        sprite_web_wait(timeoutMs);
}

void WebDevice::sleepMs(int ms) { sprite_web_sleep(ms); }

std::uint64_t WebDevice::nowMs() { return static_cast<std::uint64_t>(emscripten_get_now()); }

void WebDevice::bell() { sprite_web_bell(); }

} // namespace sprite
