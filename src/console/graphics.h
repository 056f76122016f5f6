#pragma once

namespace sprite {

class TextScreen;

// The colour argument that stands for a left-out colour: the text colour is used.
inline constexpr int kColourLeftOut = -1;

// The drawing operations on the screen's frame. Coordinates are single-precision values
// rounded half to even and kept as 16-bit integers; pixels off the screen are clipped.
// Colours are 16-bit values as the screen resolves them.
class Graphics {
public:
    explicit Graphics(TextScreen& screen);

    void setPixel(float x, float y, int colour);
    void drawLine(float x1, float y1, float x2, float y2, int colour = kColourLeftOut);
    void drawBox(float x1, float y1, float x2, float y2, int colour = kColourLeftOut);
    void fillBox(float x1, float y1, float x2, float y2, int colour = kColourLeftOut);
    void drawCircle(float x, float y, float radius, int colour = kColourLeftOut);

private:
    int inkOf(int colour) const;

    TextScreen& m_screen;
};

} // namespace sprite
