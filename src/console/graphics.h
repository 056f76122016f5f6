#pragma once

#include "console/run_time_error.h"

namespace sprite {

class TextScreen;

// The colour argument that stands for a left-out colour: the text colour is used.
inline constexpr int kColourLeftOut = -1;

// The drawing operations on the screen's frame. Coordinates are single-precision values
// rounded half to even and kept as 16-bit integers; pixels off the screen are clipped.
// Colours are 16-bit values as the screen resolves them. A refusal is raised at the
// given place: the program's statement that asked for the drawing.
class Graphics {
public:
    explicit Graphics(TextScreen& screen);

    void setPixel(float x, float y, int colour, SourcePlace where);
    void drawLine(float x1, float y1, float x2, float y2, int colour, SourcePlace where);
    void drawBox(float x1, float y1, float x2, float y2, int colour, SourcePlace where);
    void fillBox(float x1, float y1, float x2, float y2, int colour, SourcePlace where);
    void drawCircle(float x, float y, float radius, int colour, SourcePlace where);

private:
    int inkOf(int colour) const;

    TextScreen& m_screen;
};

} // namespace sprite
