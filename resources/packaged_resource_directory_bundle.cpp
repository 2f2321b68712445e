// A macOS application bundle: its files lie in Contents/Resources, which Core Foundation names
// for the main bundle.
#include "resources/packaged_resource_directory.h"

#include <CoreFoundation/CoreFoundation.h>
#include <climits>

namespace resources {

std::filesystem::path packaged_resource_directory()
{
    std::filesystem::path directory;
    CFURLRef url = CFBundleCopyResourcesDirectoryURL(CFBundleGetMainBundle());
    if (!url)
        return directory;
    UInt8 path[PATH_MAX];
    if (CFURLGetFileSystemRepresentation(url, true, path, sizeof path))
        directory = reinterpret_cast<char const*>(path);
    CFRelease(url);
    return directory;
}

}
