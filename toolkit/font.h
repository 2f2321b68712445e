#pragma once

#include "toolkit/interp.h"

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

    Obj const& description() const { return m_description; }
    // The width of `text` in pixels.
    int measure(std::string_view text) const;
    // The distance between two lines in pixels: ascent plus descent.
    int linespace() const;

private:
    Obj m_description;
    Tk_Font_* m_font;
};

}
