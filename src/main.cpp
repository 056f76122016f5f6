#include "console/console.h"
#include "console/sdl/sdl_device.h"
#include "flow/run_sequence.h"

#include <cstdio>
#include <exception>

int main()
{
    try {
        const sprite::ModeGeometry first = sprite::geometryOf(sprite::kStartMode);
        sprite::SdlDevice device(first.widthPx, first.heightPx);
        sprite::Console console(device);
        return sprite::runSpriteEditor(console);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sprite-editor: %s\n", e.what());
        return 1;
    }
}
