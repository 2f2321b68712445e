#include "support/font_sorts.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

namespace {

int sorts = 0;
int matches = 0;

}

int font_sorts()
{
    return sorts;
}

int fonts_chosen()
{
    return sorts + matches;
}

// Stand in for fontconfig's own, which they call.
extern "C" FcFontSet* FcFontSort(
    FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** charsets, FcResult* result)
{
    using Sort = FcFontSet* (*)(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*);
    static auto const real = reinterpret_cast<Sort>(dlsym(RTLD_NEXT, "FcFontSort"));
    ++sorts;
    return real(config, pattern, trim, charsets, result);
}

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result)
{
    using Match = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);
    static auto const real = reinterpret_cast<Match>(dlsym(RTLD_NEXT, "FcFontMatch"));
    ++matches;
    return real(config, pattern, result);
}
