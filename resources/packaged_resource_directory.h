#pragma once

#include <filesystem>

namespace resources {

// The resource directory of the packaged build this process runs as, found from where its
// executable lies.
std::filesystem::path packaged_resource_directory();

}
