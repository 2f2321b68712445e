#include "resources/resource_path.h"

#include <optional>

namespace resources {

static std::optional<std::filesystem::path>& resource_directory()
{
    static std::optional<std::filesystem::path> directory;
    return directory;
}

void set_resource_directory(std::filesystem::path directory)
{
    resource_directory() = std::move(directory);
}

std::string resource_path(std::string_view relative_path)
{
    auto base = resource_directory() ? *resource_directory() : std::filesystem::current_path();
    return (base / relative_path).string();
}

}
