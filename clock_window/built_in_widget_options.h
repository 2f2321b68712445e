#pragma once

#include "toolkit/interp.h"

#include <initializer_list>

namespace clock_window {

// From here on the widgets that `widget_commands` make ("button", ...) take Tk's own defaults
// over the user's X resources, where a value Tk refuses would fail to make them, and a frame
// embeds in no other window (`*use`); the main window goes back to its defaults. What the
// program sets still wins. Throws tk::Error for a refused value of an option no class here has.
void use_built_in_widget_options(
    tk::Interp& interp, std::initializer_list<char const*> widget_commands);

}
