// The window device's mouse events, on SDL's dummy video driver: events are put into
// SDL's queue as a display would send them, and taken as the console takes them.
#include "console/sdl/sdl_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sprite {
namespace {

using Kind = MouseEvent::Kind;
using Button = MouseEvent::Button;

// Each test gets its own device and fills the queue through the static helpers; taken() then
// drains it in one call, so the order of the pushes is the order under test.
class SdlDeviceMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL reads this variable when its video part starts, so it must be set before the device
        // is constructed.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        try {
            m_device = std::make_unique<SdlDevice>(WindowIdentity{"mouse test", 0, {}}, 320, 200);
        } catch (const std::runtime_error& error) {
            // The skip returns from SetUp with m_device still null, and the test body does not
            // run.
            GTEST_SKIP() << "no window on SDL's dummy driver: " << error.what();
        }
        Frame frame{320, 200, std::vector<std::uint8_t>(320 * 200, 0)};
        // Presenting and then draining clears what opening the window left in the queue, so
        // taken() sees only the events a test pushes.
        m_device->present(frame, Palette{});
        (void)m_device->takeEvents();
    }

    void TearDown() override
    {
        // The device goes before the variable changes again; after a skip the pointer is null and
        // reset() does nothing.
        m_device.reset();
        SDL_setenv("SDL_VIDEODRIVER", "", 1);
    }

    static void key(Uint32 type, SDL_Keycode keycode, SDL_Scancode scancode, Uint16 mod)
    {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        // SDL_Keysym takes the scancode first, the reverse of this helper's parameters.
        // SDL_PushEvent only queues the event and leaves SDL's own modifier state alone, so mod is
        // the only place where a test states what is held.
        event.key.keysym = SDL_Keysym{scancode, keycode, mod, 0};
        SDL_PushEvent(&event);
    }
    static void button(Uint32 type, Uint8 which)
    {
        SDL_Event event{};
        event.type = type;
        // SDL's button event has no modifier field, so the device has to know them from the key
        // events queued before it.
        event.button.button = which;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
    static void move(Uint32 buttons)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        // For a motion this is a mask of the buttons held, such as SDL_BUTTON_LMASK, not a button
        // number.
        event.motion.state = buttons;
        SDL_PushEvent(&event);
    }
    static void wheel(Sint32 notches)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&event);
    }

    // What the device made of the mouse events, one line each: kind, button, modifiers.
    std::vector<std::string> taken()
    {
        std::vector<std::string> lines;
        // One call takes the whole queue; key events come back in the same list and are passed
        // over below.
        for (const InputEvent& input : m_device->takeEvents().input) {
            const MouseEvent* mouse = std::get_if<MouseEvent>(&input);
            if (mouse == nullptr)
                continue;
            // Both tables are indexed by the enums' values, so their order must follow Kind and
            // Button. The empty first button name serves events without one, as in "wheel up
            // ctrl".
            static const char* const kKinds[] = {"press", "release", "move", "wheel up", "wheel down"};
            static const char* const kButtons[] = {"", " left", " middle", " right"};
            lines.push_back(std::string(kKinds[static_cast<int>(mouse->kind)]) +
                            kButtons[static_cast<int>(mouse->button)] + (mouse->shift ? " shift" : "") +
                            (mouse->ctrl ? " ctrl" : ""));
        }
        return lines;
    }

    std::unique_ptr<SdlDevice> m_device;
};

// The events wait in SDL's queue together, as when the program was busy: each mouse event
// has the modifiers of its own moment, not those of the last key queued.
TEST_F(SdlDeviceMouse, EachEventCarriesTheModifiersHeldWhenItHappened)
{
    key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    move(SDL_BUTTON_LMASK);
    // The modifiers of a key-up are those left after the release, here none, so the button release
    // that follows is expected without shift.
    key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    key(SDL_KEYDOWN, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL);
    wheel(1);
    // Two notches in one SDL event are expected as two separate "wheel down ctrl" lines.
    wheel(-2);
    key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_RCTRL | KMOD_LSHIFT);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    // Ctrl goes up while Shift is still held, so only KMOD_LSHIFT remains until the next key-up
    // clears it.
    key(SDL_KEYUP, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_LSHIFT);
    key(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    const std::vector<std::string> expected{
        "press left shift",        "move shift",      "release left",
        "wheel up ctrl",           "wheel down ctrl", "wheel down ctrl",
        "press middle shift ctrl", "release middle",  "press right",
        "release right",
    };
    EXPECT_EQ(taken(), expected);
}

} // namespace
} // namespace sprite
