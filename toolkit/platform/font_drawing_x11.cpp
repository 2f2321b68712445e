// Tk on X11 draws text with Xft, through one XftDraw for each font.
#include "toolkit/font.h"

#include <X11/Xlib.h>
#include <tk.h>

namespace tk {

// Tk points the font's XftDraw at each drawable it draws into, and the XftDraw keeps a Render
// picture of it until then: a pixmap that the program freed lives on in the server as long as
// the picture does. Drawing no text into the root window moves the XftDraw there, freeing the
// picture, and draws nothing.
void Font::let_go_of_last_drawing() const
{
    Display* display = Tk_Display(m_window);
    int screen = Tk_ScreenNumber(m_window);
    Tk_DrawChars(
        display, RootWindow(display, screen), DefaultGC(display, screen), m_font, "", 0, 0, 0);
}

}
