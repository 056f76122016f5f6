// The PNG file functions of a build made without libpng: pictures are refused with a
// reason, and everything else works as in every build.
#include "export/png_picture.h"

#include <stdexcept>

namespace sprite {

PictureResult readPng(std::string_view, int, PictureUse, std::optional<ScreenMode>)
{
    return FileRefusal{0, "this build of the program cannot read PNG pictures"};
}

std::string writePng(ScreenMode, const Sprite&, int)
{
    throw std::runtime_error("this build of the program cannot write PNG pictures");
}

std::string writeSheet(ScreenMode, const SpriteSet&, int, int)
{
    throw std::runtime_error("this build of the program cannot write PNG pictures");
}

} // namespace sprite
