#pragma once

namespace tk {

// How often the program has changed what Xft's defaults for a display give: each time it hands
// the font library a density (XftDefaultSet, which nothing else in the process calls) and each
// time a display it did that for closes, since another may open at the same address. What is
// found with those defaults holds while the count stays the same.
unsigned long font_library_defaults_changes();

}
