#pragma once

#include <string>
#include <vector>

namespace tk {

// The files of X resources that Tk and Xlib read when Tk starts on the display that the
// environment names; none where Tk draws without X.
std::vector<std::string> x_resource_files();

}
