/*
 * Resolves a path to Tk's cached window size.
 */
#include "toolkit/window_size.h"

#include <tk.h>

namespace tk {

Size window_size(Interp& interp, std::string const& path)
{
    Tk_Window window = interp.window_at(path);
    // Both macros dereference `window`, which must not be null.
    return { Tk_Width(window), Tk_Height(window) };
}

}
