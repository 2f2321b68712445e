#include "support/font_sorts.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

namespace {

int sorts = 0;

}

int font_sorts()
{
    return sorts;
}

// Stands in for fontconfig's own, which it calls.
extern "C" FcFontSet* FcFontSort(
    FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** charsets, FcResult* result)
{
    using Sort = FcFontSet* (*)(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*);
    static auto const real = reinterpret_cast<Sort>(dlsym(RTLD_NEXT, "FcFontSort"));
    ++sorts;
    return real(config, pattern, trim, charsets, result);
}
