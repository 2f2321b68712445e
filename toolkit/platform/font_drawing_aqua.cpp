// Tk on macOS draws text by itself and holds on to nothing it drew into.
#include "toolkit/font.h"

namespace tk {

void Font::let_go_of_last_drawing() const
{ }

}
