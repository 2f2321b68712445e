#include "toolkit/platform/kept_faces_xft.h"

#include "toolkit/api_check.h"

#include <algorithm>
#include <new>
// Last, for XESetCloseDisplay: its macros (min, max) clash with the headers above.
#include <X11/Xlibint.h>

namespace tk {

KeptFaces::~KeptFaces()
{
    forget();
}

static bool has_fixed_advance(FcPattern* face)
{
    int spacing = FC_PROPORTIONAL;
    FcBool vertical = FcFalse;
    FcMatrix* matrix = nullptr;
    FcPatternGetInteger(face, FC_SPACING, 0, &spacing);
    FcPatternGetBool(face, FC_VERTICAL_LAYOUT, 0, &vertical);
    bool transformed = FcPatternGetMatrix(face, FC_MATRIX, 0, &matrix) == FcResultMatch
        && !(matrix->xx == 1 && matrix->xy == 0 && matrix->yx == 0 && matrix->yy == 1);
    return spacing >= FC_MONO && !vertical && !transformed;
}

KeptFaces::OpenedFont KeptFaces::open(
    Display* display, int screen, std::string const& family, int size)
{
    TK_API_CHECK(display, "a face is found for an open display");
    follow_the_configuration();
    auto kept = std::find_if(m_faces.begin(), m_faces.end(), [&](auto const& face) {
        Description const& it = face.first;
        return it.display == display && it.screen == screen && it.size == size
            && it.family == family;
    });
    if (kept != m_faces.end()) {
        std::rotate(m_faces.begin(), kept, kept + 1);
    } else {
        follow_closing_of(display);
        Description description { display, screen, family, size };
        FcPattern* face = match(description);
        if (!face)
            return { nullptr, false };
        try {
            watch_file_of(face);
        } catch (...) {
            FcPatternDestroy(face);
            throw;
        }
        // Null where the face names no file Xft can open, or on a failed allocation, which
        // the next font of the face tries again.
        keep(std::move(description),
            { face, XftFontInfoCreate(display, face), has_fixed_advance(face) });
    }
    Kept& front = m_faces.front().second;
    if (!front.font_info)
        front.font_info = XftFontInfoCreate(display, front.face);
    if (!front.font_info)
        return { nullptr, false };
    // The font takes the reference, also when it is one Xft has open already; where Xft opens
    // none, it is given back.
    FcPatternReference(front.face);
    XftFont* font = XftFontOpenInfo(display, front.face, front.font_info);
    if (!font)
        FcPatternDestroy(front.face);
    return { font, font && front.fixed_advance };
}

void KeptFaces::forget_display(Display* display)
{
    std::erase_if(m_faces, [&](auto const& kept) {
        if (kept.first.display != display)
            return false;
        release(display, kept.second);
        return true;
    });
}

// The face's reference, and Xft's on the face's file that the description of the font holds.
void KeptFaces::release(Display* display, Kept const& kept)
{
    if (kept.font_info)
        XftFontInfoDestroy(display, kept.font_info);
    FcPatternDestroy(kept.face);
}

// The best match, the first that sorting would give, prepared for rendering with the pattern as
// Tk prepares it.
FcPattern* KeptFaces::match(Description const& description) const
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

// Takes the face and its font's description, also when it cannot keep them.
void KeptFaces::keep(Description description, Kept kept)
{
    Display* display = description.display;
    if (m_faces.size() == 8) {
        release(m_faces.back().first.display, m_faces.back().second);
        m_faces.pop_back();
    }
    try {
        m_faces.insert(m_faces.begin(), { std::move(description), kept });
    } catch (...) {
        release(display, kept);
        throw;
    }
}

void KeptFaces::follow_the_configuration()
{
    FcConfig* current = FcConfigGetCurrent();
    if (current == m_config)
        return;
    forget();
    // Held, so that no other configuration takes its place in memory unseen.
    m_config = FcConfigReference(current);
}

// Has Xlib tell this object when `display` closes, once for each display.
void KeptFaces::follow_closing_of(Display* display)
{
    if (std::find(m_displays_followed.begin(), m_displays_followed.end(), display)
        != m_displays_followed.end())
        return;
    m_displays_followed.reserve(m_displays_followed.size() + 1);
    XExtCodes* codes = XAddExtension(display);
    if (!codes)
        throw std::bad_alloc();
    XESetCloseDisplay(display, codes->extension, [](Display* closing, XExtCodes*) {
        KeptFaces& faces = kept_faces();
        faces.forget_display(closing);
        std::erase(faces.m_displays_followed, closing);
        return 0;
    });
    m_displays_followed.push_back(display);
}

void KeptFaces::forget()
{
    for (auto const& kept : m_faces)
        release(kept.first.display, kept.second);
    m_faces.clear();
    if (m_config)
        FcConfigDestroy(m_config);
    m_config = nullptr;
}

// The file of a face, watched from the first time a face is found in it.
void KeptFaces::watch_file_of(FcPattern* face)
{
    FcChar8* path = nullptr;
    if (FcPatternGetString(face, FC_FILE, 0, &path) != FcResultMatch || !path)
        return;
    m_files.watch(reinterpret_cast<char const*>(path));
}

KeptFaces& kept_faces()
{
    // Tk runs on one thread.
    static KeptFaces faces;
    return faces;
}

}
