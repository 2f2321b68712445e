/*
 * Holds a Tk font from construction to destruction and answers measurements from it.
 */
#include "toolkit/font.h"

#include "toolkit/api_check.h"

#include <tk.h>

namespace tk {

Font::Font(Interp& interp, Obj description)
    : m_description(std::move(description))
    , m_window(Tk_MainWindow(interp.raw()))
    , m_font(nullptr)
{
    TK_API_CHECK(m_window, "a font is made while the interpreter has its main window");
    m_font = Tk_AllocFontFromObj(interp.raw(), m_window, m_description.get());
    // Throwing here skips the destructor, so Tk_FreeFont never gets a null font.
    if (!m_font)
        throw Error(Tcl_GetStringResult(interp.raw()));
}

Font::~Font()
{
    Tk_FreeFont(m_font);
}

int Font::measure(std::string_view text) const
{
    // The length counts bytes, not characters, and `text` needs no terminating null.
    return Tk_TextWidth(m_font, text.data(), static_cast<int>(text.size()));
}

int Font::linespace() const
{
    Tk_FontMetrics metrics;
    Tk_GetFontMetrics(m_font, &metrics);
    return metrics.linespace;
}

}
