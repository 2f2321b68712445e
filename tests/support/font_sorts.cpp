/*
 * Stands in for the font functions of fontconfig and Xft by defining functions of the same names,
 * which the dynamic linker finds ahead of the libraries' own. Each notes the call and passes it on
 * to the real function, so that callers get the usual results. Lists and matched faces are tracked
 * by address from the call that gives them until the one that frees them, under one mutex. That
 * mutex is never held during a real call, since a nested call that came back through here would
 * lock it a second time.
 */
#include "support/font_sorts.h"

#include <X11/Xft/Xft.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <set>

namespace {

// These totals only grow: a test takes a reading before and after and compares the two.
int sorts = 0;
int matches = 0;
int opened = 0;
int closed = 0;
std::mutex held_mutex;
std::set<FcFontSet*>& held()
{
    static std::set<FcFontSet*> lists;
    return lists;
}
// The references held to each face that FcFontMatch gave. Never destroyed: faces are destroyed
// during the process's exit too, by the destructors of static objects.
std::map<FcPattern*, int>& matched_faces()
{
    static auto* faces = new std::map<FcPattern*, int>;
    return *faces;
}

}

int font_sorts()
{
    return sorts;
}

int fonts_held()
{
    std::lock_guard lock(held_mutex);
    return static_cast<int>(held().size());
}

int fonts_chosen()
{
    return sorts + matches;
}

int matched_faces_held()
{
    std::lock_guard lock(held_mutex);
    return static_cast<int>(matched_faces().size());
}

int xft_fonts_opened()
{
    return opened;
}

int xft_fonts_closed()
{
    return closed;
}

// Stand in for fontconfig's own, which they call.
extern "C" FcFontSet* FcFontSort(
    FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** charsets, FcResult* result)
{
    using Sort = FcFontSet* (*)(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*);
    // RTLD_NEXT looks past this definition to the library's; a plain lookup by name could find
    // this function again and recurse without end.
    static auto const real = reinterpret_cast<Sort>(dlsym(RTLD_NEXT, "FcFontSort"));
    ++sorts;
    FcFontSet* list = real(config, pattern, trim, charsets, result);
    if (list) {
        std::lock_guard lock(held_mutex);
        held().insert(list);
    }
    return list;
}

extern "C" void FcFontSetDestroy(FcFontSet* list)
{
    using Destroy = void (*)(FcFontSet*);
    static auto const real = reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "FcFontSetDestroy"));
    {
        std::lock_guard lock(held_mutex);
        // Erased before the list is freed: afterwards another thread's sort could be given the
        // same address, and its new entry would be the one erased.
        held().erase(list);
    }
    real(list);
}

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result)
{
    using Match = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);
    static auto const real = reinterpret_cast<Match>(dlsym(RTLD_NEXT, "FcFontMatch"));
    ++matches;
    FcPattern* face = real(config, pattern, result);
    if (face) {
        std::lock_guard lock(held_mutex);
        // The caller's own reference is the first. A font opened in the face may take it to 2; two
        // destroys then bring it to 1 and to 0, where the entry goes.
        matched_faces()[face] = 1;
    }
    return face;
}

extern "C" void FcPatternReference(FcPattern* pattern)
{
    using Reference = void (*)(FcPattern*);
    static auto const real = reinterpret_cast<Reference>(dlsym(RTLD_NEXT, "FcPatternReference"));
    {
        std::lock_guard lock(held_mutex);
        if (auto face = matched_faces().find(pattern); face != matched_faces().end())
            ++face->second;
    }
    real(pattern);
}

extern "C" void FcPatternDestroy(FcPattern* pattern)
{
    using Destroy = void (*)(FcPattern*);
    static auto const real = reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "FcPatternDestroy"));
    {
        std::lock_guard lock(held_mutex);
        // Patterns that did not come from FcFontMatch are not in the map and pass through
        // uncounted.
        if (auto face = matched_faces().find(pattern);
            face != matched_faces().end() && --face->second == 0)
            matched_faces().erase(face);
    }
    real(pattern);
}

namespace {

// Whether XftFontOpenPattern is under way, which opens its font through XftFontOpenInfo: one
// font is counted once.
thread_local bool opening_pattern = false;

}

extern "C" XftFont* XftFontOpenPattern(Display* display, FcPattern* pattern)
{
    using Open = XftFont* (*)(Display*, FcPattern*);
    static auto const real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XftFontOpenPattern"));
    opening_pattern = true;
    XftFont* font = real(display, pattern);
    opening_pattern = false;
    if (font)
        ++opened;
    return font;
}

extern "C" XftFont* XftFontOpenInfo(Display* display, FcPattern* pattern, XftFontInfo* info)
{
    using Open = XftFont* (*)(Display*, FcPattern*, XftFontInfo*);
    static auto const real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XftFontOpenInfo"));
    XftFont* font = real(display, pattern, info);
    // Counts only a direct call; one made inside XftFontOpenPattern on this thread is counted
    // there, once the font is open.
    if (font && !opening_pattern)
        ++opened;
    return font;
}

extern "C" void XftFontClose(Display* display, XftFont* font)
{
    using Close = void (*)(Display*, XftFont*);
    static auto const real = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "XftFontClose"));
    ++closed;
    real(display, font);
}
