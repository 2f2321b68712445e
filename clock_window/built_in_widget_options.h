#pragma once

#include "toolkit/interp.h"

#include <initializer_list>

namespace clock_window {

// Tk gives each new widget the options that the user's X resources name for it (the display's
// RESOURCE_MANAGER property, or ~/.Xdefaults when the display has none), and fails to make it
// when one of them is a value Tk refuses. From here on, the widgets of the classes made by
// `widget_commands` ("button", "label", ...) take Tk's own defaults for every option instead,
// and a frame embeds in no other window (`*use`); the main window, which Tk made with them,
// goes back to its defaults. What the program sets on a widget still wins. Throws tk::Error when
// a resource holds a value Tk refuses for an option that neither the main window nor another
// of the classes has.
void use_built_in_widget_options(
    tk::Interp& interp, std::initializer_list<char const*> widget_commands);

}
