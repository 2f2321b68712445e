// The measuring font where Tk draws its fonts itself: the toolkit's font.
#include "toolkit/font.h"

namespace tk {

struct MeasuringFont::Face {
    Font font;
};

MeasuringFont::MeasuringFont(Interp& interp, std::string const& family, int size)
    : m_face(new Face { Font(interp, Obj::list({ family, size })) })
{ }

MeasuringFont::~MeasuringFont() = default;

int MeasuringFont::measure(std::string_view text) const
{
    return m_face->font.measure(text);
}

int MeasuringFont::linespace() const
{
    return m_face->font.linespace();
}

// Tk on macOS opens its fonts through Core Text, which watches their files itself.
bool font_files_changed()
{
    return false;
}

void open_font_files_anew(Interp&, std::function<void()> const&)
{ }

}
