#include "toolkit/font.h"

namespace tk {

Font::Font(Interp& interp, std::string_view family, int size)
    : m_interp(interp)
    , m_name(interp.eval({ "font", "create", "-family", family, "-size", size }))
{ }

Font::~Font()
{
    try {
        m_interp.eval({ "font", "delete", m_name });
    } catch (Error const&) {
        // Deleting a font this object made does not fail; were it to, the error goes where
        // every other error of the event loop goes.
        Tcl_BackgroundException(m_interp.raw(), TCL_ERROR);
    }
}

int Font::measure(std::string_view text) const
{
    return m_interp.eval_int({ "font", "measure", m_name, text });
}

int Font::linespace() const
{
    return m_interp.eval_int({ "font", "metrics", m_name, "-linespace" });
}

}
