#pragma once

#include <filesystem>

namespace resources {

// The resource directory of the packaged build this process runs as, found from where its
// executable lies. Throws std::runtime_error when the system does not say where that is.
std::filesystem::path packaged_resource_directory();

}
