// A macOS application bundle: its files lie in Contents/Resources, which Core Foundation names
// for the main bundle.
#include "resources/packaged_resource_directory.h"

#include <CoreFoundation/CoreFoundation.h>
#include <climits>
#include <stdexcept>

namespace resources {

std::filesystem::path packaged_resource_directory()
{
    CFBundleRef bundle = CFBundleGetMainBundle();
    CFURLRef url = bundle ? CFBundleCopyResourcesDirectoryURL(bundle) : nullptr;
    if (!url)
        throw std::runtime_error("the application bundle has no resources directory");
    UInt8 path[PATH_MAX];
    bool converted = CFURLGetFileSystemRepresentation(url, true, path, sizeof path);
    CFRelease(url);
    if (!converted)
        throw std::runtime_error("the application bundle's resources directory has no path");
    return std::filesystem::path(reinterpret_cast<char const*>(path));
}

}
