// The measuring font where Tk draws with Xft: the first face of the pattern Tk builds (family,
// points, weight, slant, with fontconfig's and Xft's defaults), without Tk's sorting of every
// font, measured as Tk measures where that face has every character of the text.
#include "toolkit/font.h"

#include <X11/Xft/Xft.h>
#include <algorithm>
#include <new>
#include <optional>
#include <tk.h>
#include <vector>

namespace tk {

// fontconfig's answers for a pattern, kept while the configuration that gave them is the
// current one: its substitutions of a pattern (FcConfigSubstitute, which applies every rule of
// the configuration: 875 k instructions a refresh with Debian's own) and its choice of a face
// for the pattern completed (FcFontMatch, which weighs every font of the system: 72 M with
// 20,000 fonts). The same configuration gives the same answers for the same pattern, and the
// configuration in use changes only when a program makes another one current
// (FcConfigSetCurrent, FcInitReinitialize), not when font files come or go: the kept face is
// the one that Tk, in the same configuration, draws in. Only a few patterns are kept, the most
// recent: a steady refresh asks for one, a resize for a few.
class ConfigurationAnswers {
public:
    ConfigurationAnswers() = default;
    ConfigurationAnswers(ConfigurationAnswers const&) = delete;
    ConfigurationAnswers& operator=(ConfigurationAnswers const&) = delete;
    ~ConfigurationAnswers() { forget(); }

    // `pattern` (which this takes) with the configuration's substitutions, a pattern of the
    // caller's own.
    FcPattern* substituted(FcPattern* pattern)
    {
        follow_the_current_configuration();
        if (FcPattern* kept = m_substituted.find(pattern)) {
            FcPatternDestroy(pattern);
            return FcPatternDuplicate(kept);
        }
        FcPattern* answer = FcPatternDuplicate(pattern);
        FcConfigSubstitute(m_config, answer, FcMatchPattern);
        m_substituted.keep(pattern, answer);
        return FcPatternDuplicate(answer);
    }

    // The face for `pattern` (which this takes), with a reference of its own for the caller
    // (XftFontOpenPattern takes it, and changes nothing of the face), or null when fontconfig
    // has none.
    FcPattern* face(FcPattern* pattern)
    {
        follow_the_current_configuration();
        FcPattern* face = m_faces.find(pattern);
        if (face) {
            FcPatternDestroy(pattern);
        } else {
            FcResult result;
            face = FcFontMatch(m_config, pattern, &result);
            if (!face) {
                FcPatternDestroy(pattern);
                return nullptr;
            }
            m_faces.keep(pattern, face);
        }
        FcPatternReference(face);
        return face;
    }

private:
    // Answers for a few patterns, the most recent first: a steady refresh finds its own at the
    // first comparison. Owns the patterns and the answers.
    class Kept {
    public:
        FcPattern* find(FcPattern* pattern)
        {
            auto kept = std::find_if(m_answers.begin(), m_answers.end(),
                [pattern](auto const& answer) { return FcPatternEqual(answer.first, pattern); });
            if (kept == m_answers.end())
                return nullptr;
            std::rotate(m_answers.begin(), kept, kept + 1);
            return m_answers.front().second;
        }

        // Takes both, also when it cannot keep them.
        void keep(FcPattern* pattern, FcPattern* answer)
        {
            if (m_answers.size() == 8) {
                FcPatternDestroy(m_answers.back().first);
                FcPatternDestroy(m_answers.back().second);
                m_answers.pop_back();
            }
            try {
                m_answers.insert(m_answers.begin(), { pattern, answer });
            } catch (...) {
                FcPatternDestroy(pattern);
                FcPatternDestroy(answer);
                throw;
            }
        }

        void clear()
        {
            for (auto const& [pattern, answer] : m_answers) {
                FcPatternDestroy(pattern);
                FcPatternDestroy(answer);
            }
            m_answers.clear();
        }

    private:
        std::vector<std::pair<FcPattern*, FcPattern*>> m_answers;
    };

    void follow_the_current_configuration()
    {
        FcConfig* current = FcConfigGetCurrent();
        if (current == m_config)
            return;
        forget();
        // Held, so that no other configuration takes its place in memory unseen.
        m_config = FcConfigReference(current);
    }

    void forget()
    {
        m_substituted.clear();
        m_faces.clear();
        if (m_config)
            FcConfigDestroy(m_config);
        m_config = nullptr;
    }

    FcConfig* m_config = nullptr;
    Kept m_substituted;
    Kept m_faces;
};

// One for the process: the configuration is the process's too. (Tk runs on one thread.)
static ConfigurationAnswers configuration_answers;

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
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        throw std::bad_alloc();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<FcChar8 const*>(family.c_str()));
    FcPatternAddDouble(pattern, FC_SIZE, size);
    FcPatternAddInteger(pattern, FC_WEIGHT, XFT_WEIGHT_MEDIUM);
    FcPatternAddInteger(pattern, FC_SLANT, XFT_SLANT_ROMAN);
    pattern = configuration_answers.substituted(pattern);
    // The display's defaults, which the program may set at any time (XftDefaultSet), every
    // time.
    XftDefaultSubstitute(display, Tk_ScreenNumber(window), pattern);
    // The best match, the first that sorting would give, prepared for rendering with the
    // pattern as Tk prepares it.
    FcPattern* face = configuration_answers.face(pattern);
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
