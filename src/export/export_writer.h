#pragma once

#include "console/screen_mode.h"

#include <string>
#include <string_view>

namespace sprite {

struct Sprite;

// Where the exported file's items go: a text or a number, each either keeping the
// line open or ending it. A number is written in the printed number form.
class ExportSink {
public:
    virtual ~ExportSink() = default;
    virtual void text(std::string_view text, bool lineEnd) = 0;
    virtual void number(float value, bool lineEnd) = 0;
};

// Collects the file's bytes in memory, CR LF line ends included.
class MemorySink : public ExportSink {
public:
    void text(std::string_view text, bool lineEnd) override;
    void number(float value, bool lineEnd) override;
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The sprite as BASIC source: the mode line, one DATA line per row, four comments,
// the array, the loader and an example drawing loop.
class ExportWriter {
public:
    ExportWriter(ScreenMode mode, const Sprite& sprite)
        : m_mode(mode)
        , m_sprite(sprite)
    {
    }

    void write(ExportSink& sink) const;
    std::string text() const;

private:
    ScreenMode m_mode;
    const Sprite& m_sprite;
};

} // namespace sprite
