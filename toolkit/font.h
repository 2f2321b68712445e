#pragma once

#include "toolkit/interp.h"

#include <memory>
#include <string>
#include <string_view>

struct Tk_Font_;

namespace tk {

// A font of the toolkit for its description ({Courier 63}), held for measuring and freed with
// this object. Tk shares one font among all users of a description: a font that a widget or
// canvas item shows already costs nothing to hold.
class Font {
public:
    Font(Interp& interp, Obj description);
    ~Font();
    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

    // The width of `text` in pixels.
    int measure(std::string_view text) const;
    // The distance between two lines in pixels: ascent plus descent.
    int linespace() const;

private:
    Obj m_description;
    Tk_Font_* m_font;
};

// A font made only to measure in: `family` at `size` points, measuring exactly as the Font of
// {family size} does, and freed with this object. Where Tk draws its fonts with Xft, it is the
// face that Tk would draw that description in, opened through Xft alone: making a Tk font
// sorts every font the system has and loads a font on the X server, which a font that only
// measures needs neither of. Elsewhere it is that Font.
class MeasuringFont {
public:
    MeasuringFont(Interp& interp, std::string const& family, int size);
    ~MeasuringFont();
    MeasuringFont(MeasuringFont const&) = delete;
    MeasuringFont& operator=(MeasuringFont const&) = delete;

    int measure(std::string_view text) const;
    int linespace() const;

private:
    struct Face;
    std::unique_ptr<Face> m_face;
};

}
