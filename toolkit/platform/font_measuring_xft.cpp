// The measuring font where Tk draws with Xft: the first face of the pattern Tk builds (family,
// points, weight, slant, with fontconfig's and Xft's defaults), without Tk's sorting of every
// font, measured as Tk measures where that face has every character of the text.
#include "toolkit/font.h"

#include "toolkit/platform/font_library_defaults.h"

#include <X11/Xft/Xft.h>
#include <algorithm>
#include <new>
#include <optional>
#include <tk.h>
#include <vector>

namespace tk {

// The face Tk draws {family size} in on a screen, kept from one font to the next. It is the
// answer of fontconfig and Xft to the description: the configuration's substitutions
// (FcConfigSubstitute, which applies every rule of the configuration: 875 k instructions with
// Debian's own), Xft's defaults for the display (XftDefaultSubstitute, 23 k) and the choice of a
// face (FcFontMatch, which weighs every font of the system: 72 M with 20,000 fonts). The answer
// holds while the configuration that gave it is the current one, which changes only when a
// program makes another one current (FcConfigSetCurrent, FcInitReinitialize), not when font
// files come or go, and while Xft's defaults are those it was found with, which change only when
// the program gives the font library its density: so it is the face that Tk, asking the same
// library, draws in. Only a few are kept, the most recent first: a steady refresh asks for one,
// a resize for a few.
class KeptFaces {
public:
    KeptFaces() = default;
    KeptFaces(KeptFaces const&) = delete;
    KeptFaces& operator=(KeptFaces const&) = delete;
    ~KeptFaces() { forget(); }

    // The face, with a reference of its own for the caller (XftFontOpenPattern takes it, and
    // changes nothing of the face), or null when fontconfig has none.
    FcPattern* face(Display* display, int screen, std::string const& family, int size)
    {
        follow_what_the_answers_depend_on();
        auto kept = std::find_if(m_faces.begin(), m_faces.end(), [&](auto const& face) {
            Description const& it = face.first;
            return it.display == display && it.screen == screen && it.size == size
                && it.family == family;
        });
        if (kept != m_faces.end()) {
            std::rotate(m_faces.begin(), kept, kept + 1);
        } else {
            Description description { display, screen, family, size };
            FcPattern* face = match(description);
            if (!face)
                return nullptr;
            keep(std::move(description), face);
        }
        FcPatternReference(m_faces.front().second);
        return m_faces.front().second;
    }

private:
    struct Description {
        Display* display;
        int screen;
        std::string family;
        int size;
    };

    // The best match, the first that sorting would give, prepared for rendering with the
    // pattern as Tk prepares it.
    FcPattern* match(Description const& description) const
    {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            throw std::bad_alloc();
        FcPatternAddString(
            pattern, FC_FAMILY, reinterpret_cast<FcChar8 const*>(description.family.c_str()));
        FcPatternAddDouble(pattern, FC_SIZE, description.size);
        FcPatternAddInteger(pattern, FC_WEIGHT, XFT_WEIGHT_MEDIUM);
        FcPatternAddInteger(pattern, FC_SLANT, XFT_SLANT_ROMAN);
        FcConfigSubstitute(m_config, pattern, FcMatchPattern);
        XftDefaultSubstitute(description.display, description.screen, pattern);
        FcResult result;
        FcPattern* face = FcFontMatch(m_config, pattern, &result);
        FcPatternDestroy(pattern);
        return face;
    }

    // Takes the face, also when it cannot keep it.
    void keep(Description description, FcPattern* face)
    {
        if (m_faces.size() == 8) {
            FcPatternDestroy(m_faces.back().second);
            m_faces.pop_back();
        }
        try {
            m_faces.insert(m_faces.begin(), { std::move(description), face });
        } catch (...) {
            FcPatternDestroy(face);
            throw;
        }
    }

    void follow_what_the_answers_depend_on()
    {
        FcConfig* current = FcConfigGetCurrent();
        unsigned long defaults_changes = font_library_defaults_changes();
        if (current == m_config && defaults_changes == m_defaults_changes)
            return;
        forget();
        // Held, so that no other configuration takes its place in memory unseen.
        m_config = FcConfigReference(current);
        m_defaults_changes = defaults_changes;
    }

    void forget()
    {
        for (auto const& kept : m_faces)
            FcPatternDestroy(kept.second);
        m_faces.clear();
        if (m_config)
            FcConfigDestroy(m_config);
        m_config = nullptr;
    }

    FcConfig* m_config = nullptr;
    unsigned long m_defaults_changes = 0;
    std::vector<std::pair<Description, FcPattern*>> m_faces;
};

// One for the process: the configuration is the process's too. (Tk runs on one thread.)
static KeptFaces kept_faces;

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

static bool has_fixed_advance(XftFont const* font)
{
    int spacing = FC_PROPORTIONAL;
    FcBool vertical = FcFalse;
    FcMatrix* matrix = nullptr;
    FcPatternGetInteger(font->pattern, FC_SPACING, 0, &spacing);
    FcPatternGetBool(font->pattern, FC_VERTICAL_LAYOUT, 0, &vertical);
    bool transformed = FcPatternGetMatrix(font->pattern, FC_MATRIX, 0, &matrix) == FcResultMatch
        && !(matrix->xx == 1 && matrix->xy == 0 && matrix->yx == 0 && matrix->yy == 1);
    return spacing >= FC_MONO && !vertical && !transformed;
}

// The face that Tk draws {family size} in, or null when Xft opens none.
static XftFont* open_first_face(Tk_Window window, std::string const& family, int size)
{
    if (size <= 0)
        return nullptr; // Tk takes a size below zero in pixels
    Display* display = Tk_Display(window);
    FcPattern* face = kept_faces.face(display, Tk_ScreenNumber(window), family, size);
    if (!face)
        return nullptr;
    // On success the font owns the pattern.
    XftFont* font = XftFontOpenPattern(display, face);
    if (!font)
        FcPatternDestroy(face);
    return font;
}

MeasuringFont::MeasuringFont(Interp& interp, std::string const& family, int size)
{
    Tk_Window window = Tk_MainWindow(interp.raw());
    XftFont* font = open_first_face(window, family, size);
    try {
        m_face.reset(new Face { interp, family, size, Tk_Display(window), font,
            font && has_fixed_advance(font), std::nullopt });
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
    std::vector<FcChar32> characters;
    auto const* bytes = reinterpret_cast<FcChar8 const*>(text.data());
    for (int left = static_cast<int>(text.size()); left > 0;) {
        FcChar32 character;
        int length = FcUtf8ToUcs4(bytes, &character, left);
        if (length <= 0 || !XftCharExists(m_face->display, m_face->font, character))
            return m_face->fallback().measure(text);
        characters.push_back(character);
        bytes += length;
        left -= length;
    }
    if (m_face->fixed_advance)
        return static_cast<int>(characters.size()) * m_face->font->max_advance_width;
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

}
