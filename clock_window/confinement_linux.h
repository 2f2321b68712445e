#pragma once

// The two steps of confinement on Linux (clock_window/confinement.h), each in a file of its own.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace clock_window {

// Lets files be read only beneath `folders` (and those of the font and X libraries), and
// written nowhere, through Landlock. Tells whether it did: false where the kernel has no
// Landlock or refuses a step, and then changes nothing.
bool let_read_only_beneath(std::vector<std::filesystem::path> const& folders);

// Installs the seccomp filter of the calls the running clock makes (an allow list), for every
// thread. Throws when the kernel or libseccomp refuse it.
void allow_only_the_clocks_calls();

// `what` failed with the errno value `error`.
std::runtime_error confinement_failure(std::string const& what, int error);

}
