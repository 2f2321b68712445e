#pragma once

#include "toolkit/interp.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct Tk_Font_;
struct Tk_Window_;

namespace tk {

// Every procedure here is called on the thread of the interpreter the font is made in, while
// the interpreter has its main window.

// A font of the toolkit for its description ({Courier 63}), held for measuring and freed with
// this object. Tk shares one font among all users of a description: a font that a widget or
// canvas item shows already costs nothing to hold.
class Font {
public:
    // Tk's font for `description` on the main window's display, made at the density Tk and the
    // font library have then. Throws Error with Tk's message for a description Tk refuses; Tk
    // falls back to another face for a family it lacks, and makes no error of it.
    Font(Interp& interp, Obj description);
    ~Font();
    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

    // The width of `text` (UTF-8) in pixels, as Tk lays it out on one line. Draws nothing.
    int measure(std::string_view text) const;
    // The distance between two lines in pixels: ascent plus descent.
    int linespace() const;

    // Tk draws a font's text on X11 through one drawing context of the font library, which
    // holds on to the last pixmap or window drawn into: the X server keeps the pixmap a canvas
    // redisplayed into, all of a 4K window after a resize, until the font draws again. Lets go
    // of it, so that the server frees that memory now and gives it to the next redisplay.
    // Side effect: a drawing request of no text into the root window. Where the toolkit holds
    // nothing (macOS), it does nothing.
    void let_go_of_last_drawing() const;

private:
    Obj m_description;
    Tk_Window_* m_window;
    Tk_Font_* m_font;
};

// `family` at `size` points, only to measure in, exactly as the Font of {family size} measures.
// On X11 it is the face Tk would draw, opened through Xft alone: a Tk font would sort every font
// of the system and load one on the X server.
class MeasuringFont {
public:
    // `size` in points; a size of 0 or below (Tk's pixel sizes) is measured in Tk's own font.
    // Throws Error as Font does, and std::bad_alloc; then no face is left open.
    MeasuringFont(Interp& interp, std::string const& family, int size);
    ~MeasuringFont();
    MeasuringFont(MeasuringFont const&) = delete;
    MeasuringFont& operator=(MeasuringFont const&) = delete;

    // As Font::measure and Font::linespace give them for {family size}. A text with a
    // character the face lacks is measured in Tk's own font, which is made then and kept.
    int measure(std::string_view text) const;
    int linespace() const;

private:
    struct Face;
    std::unique_ptr<Face> m_face;
};

// Whether a file that measuring fonts were opened from has changed since the first of them was
// (cut short, written over in place, removed): the font library reads a font file through
// memory and does not look at it again, and the toolkit's fonts of that face are read from the
// same file.
bool font_files_changed();

// Has the font library open changed font files anew: `let_go` lets go of every toolkit font
// read from them (the fonts that widgets and canvas items show), while the library keeps no
// closed font; once it returns, the library has let go of the files, and the next font opened
// from one reads it as it is now. A file that is no font any more then gives no face, and the
// toolkit draws in another. What was watched is forgotten.
void open_font_files_anew(Interp& interp, std::function<void()> const& let_go);

}
