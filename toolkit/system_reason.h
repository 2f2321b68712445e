#pragma once

#include <string>

namespace tk {

// The system's reason for the errno value `error`, in Tcl's words ("no such file or directory").
std::string system_reason(int error);

}
