// Systems without seccomp. On macOS the means would be the App Sandbox, which takes a signed
// application bundle with its entitlements, not a call at run time.
#include "clock_window/confinement.h"

namespace clock_window {

void confine_the_running_clock(std::vector<std::filesystem::path> const&)
{ }

}
