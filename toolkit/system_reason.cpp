/*
 * Copies Tcl's message for an errno value into a string.
 */
#include "toolkit/system_reason.h"

#include <tcl.h>

namespace tk {

std::string system_reason(int error)
{
    return Tcl_ErrnoMsg(error);
}

}
