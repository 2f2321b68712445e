// The measuring font where Tk draws with Xft: the first face of the pattern Tk builds (family,
// points, weight, slant, with fontconfig's and Xft's defaults), without Tk's sorting of every
// font, measured as Tk measures where that face has every character of the text.
#include "toolkit/font.h"

#include "toolkit/api_check.h"
#include "toolkit/font_library_density.h"
#include "toolkit/platform/font_library.h"
#include "toolkit/platform/kept_faces_xft.h"

#include <X11/Xft/Xft.h>
#include <algorithm>
#include <new>
#include <optional>
#include <tk.h>
#include <vector>

namespace tk {

struct MeasuringFont::Face {
    Interp& interp;
    std::string family;
    int size;
    Display* display;
    XftFont* font;
    // Whether every glyph advances by the same width: then a text's width needs no glyph
    // rendered and sent to the X server, as Xft does to learn an advance.
    bool fixed_advance;
    // The toolkit's font, for a text with a character that the first face lacks: Tk measures
    // it in another face.
    std::optional<Font> toolkit_font;

    Font const& fallback()
    {
        if (!toolkit_font)
            toolkit_font.emplace(interp, Obj::list({ family, size }));
        return *toolkit_font;
    }
};

// A font of the face that Tk draws {family size} in, or none when Xft opens none.
static KeptFaces::OpenedFont open_first_face(Tk_Window window, std::string const& family, int size)
{
    if (size <= 0)
        return { nullptr, false }; // Tk takes a size below zero in pixels
    return kept_faces().open(Tk_Display(window), Tk_ScreenNumber(window), family, size);
}

MeasuringFont::MeasuringFont(Interp& interp, std::string const& family, int size)
{
    Tk_Window window = Tk_MainWindow(interp.raw());
    TK_API_CHECK(window, "a font is made while the interpreter has its main window");
    auto [font, fixed_advance] = open_first_face(window, family, size);
    try {
        m_face.reset(new Face {
            interp, family, size, Tk_Display(window), font, fixed_advance, std::nullopt });
    } catch (...) {
        if (font)
            XftFontClose(Tk_Display(window), font);
        throw;
    }
}

MeasuringFont::~MeasuringFont()
{
    if (m_face->font)
        XftFontClose(m_face->display, m_face->font);
}

int MeasuringFont::measure(std::string_view text) const
{
    if (!m_face->font)
        return m_face->fallback().measure(text);
    // Where every glyph advances alike, the characters are only counted.
    std::vector<FcChar32> characters;
    int count = 0;
    auto const* bytes = reinterpret_cast<FcChar8 const*>(text.data());
    for (int left = static_cast<int>(text.size()); left > 0; ++count) {
        FcChar32 character;
        int length = FcUtf8ToUcs4(bytes, &character, left);
        if (length <= 0 || !XftCharExists(m_face->display, m_face->font, character))
            return m_face->fallback().measure(text);
        if (!m_face->fixed_advance)
            characters.push_back(character);
        bytes += length;
        left -= length;
    }
    if (m_face->fixed_advance)
        return count * m_face->font->max_advance_width;
    XGlyphInfo extents {};
    XftTextExtents32(m_face->display, m_face->font, characters.data(),
        static_cast<int>(characters.size()), &extents);
    return extents.xOff;
}

int MeasuringFont::linespace() const
{
    if (!m_face->font)
        return m_face->fallback().linespace();
    return m_face->font->ascent + m_face->font->descent;
}

bool font_files_changed()
{
    return kept_faces().files_changed();
}

// Xft opens a font file once for all fonts of its face (XftFtFile, found by the file's name),
// reads it through FreeType's mapping of it, and lets go of it when the last font of the face
// goes, the fonts closed of late that it keeps among them. Tk 8.6 and 9.0 close their Xft fonts
// with the Tk font, when nothing shows it any more. The kept faces hold the files through the
// descriptions of their fonts: they are forgotten first.
void open_font_files_anew(Interp& interp, std::function<void()> const& let_go)
{
    kept_faces().forget_display(Tk_Display(Tk_MainWindow(interp.raw())));
    std::optional<double> density = font_density(interp);
    if (density)
        give_font_library(interp, *density, false);
    try {
        let_go();
    } catch (...) {
        if (density)
            give_font_library(interp, *density);
        throw;
    }
    if (density)
        give_font_library(interp, *density);
    kept_faces().forget_files();
}

}
