#include "resources/system_reason.h"

#include <tcl.h>

namespace resources {

std::string system_reason(int error)
{
    return Tcl_ErrnoMsg(error);
}

}
