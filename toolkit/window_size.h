#pragma once

#include "toolkit/interp.h"

#include <string>

namespace tk {

// A window's width and height in pixels.
struct Size {
    int width;
    int height;
};

// The size of the window at `path` as Tk holds it, what `winfo width` and `winfo height`
// answer (1 by 1 until the window is first mapped), read without evaluating a command: the
// window is looked up by its path (Tk_NameToWindow). Throws Error with Tk's message where no
// window has that path. Called on the interpreter's thread.
Size window_size(Interp& interp, std::string const& path);

}
