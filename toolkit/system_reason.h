#pragma once

#include <string>

namespace resources {

// The system's reason for the errno value `error`, in Tcl's words ("no such file or directory"),
// as every message of the resources says it.
std::string system_reason(int error);

}
