#pragma once

#include <string>
#include <vector>

namespace tk {

class Interp;

// The files of X resources that Tk and Xlib read for the display of `interp`'s main window;
// none where Tk draws without X. Asks the server nothing: what the display holds Xlib read
// when it opened it.
std::vector<std::string> x_resource_files(Interp& interp);

// A file that a value among those X resources names, as Tk reads a bitmap ("@path") or a
// cursor ("@path [maskpath] colours"), and the resource that names it ("*Label.bitmap").
struct FileInXResource {
    std::string resource;
    std::string path;
};

// The files that the values of the X resources name that Tk reads for the widgets of
// `interp`: the display's, or else ~/.Xdefaults, which must have been found regular and of a
// sane size.
std::vector<FileInXResource> files_in_x_resources(Interp& interp);

}
