#pragma once

#include <string>
#include <vector>

namespace tk {

// The files of X resources that Tk and Xlib read when Tk starts on the display that the
// environment names; none where Tk draws without X. Reads the environment and the X server's
// RESOURCE_MANAGER property through a connection of its own and closes it: it needs no
// interpreter, and is meant for before Tk opens the display; none when no display opens.
std::vector<std::string> x_resource_files();

// A file that a value among those X resources names, as Tk reads a bitmap ("@path") or a
// cursor ("@path [maskpath] colours"), and the resource that names it ("*Label.bitmap").
struct FileInXResource {
    std::string resource;
    std::string path;
};

// The files that the values of the X resources name that Tk reads for its widgets: the
// display's, or else ~/.Xdefaults, which must have been found regular and of a sane size.
std::vector<FileInXResource> files_in_x_resources();

}
