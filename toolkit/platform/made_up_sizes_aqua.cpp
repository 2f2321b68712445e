// Tk on macOS takes a window's size from the window system alone: no other client sends it
// notifications.
#include "toolkit/made_up_sizes.h"

namespace tk {

void refuse_made_up_sizes(Interp&)
{ }

}
