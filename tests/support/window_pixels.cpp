/*
 * Turns a Tk path into an X window id, and asks the server, over the connection the caller passes,
 * for a window's parent or its pixels.
 */
#include "support/window_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>

unsigned long window_id(tk::Interp& interp, std::string const& path)
{
    // Base 0 lets the "0x" that Tk puts before the id select hexadecimal.
    return std::strtoul(
        std::string(interp.eval({ "winfo", "id", path }).text()).c_str(), nullptr, 0);
}

unsigned long wrapper_of(Display* display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    // Xlib allocates this list although only the parent is wanted; it is null for a childless
    // window.
    if (children)
        XFree(children);
    return parent;
}

std::vector<unsigned long> window_pixels(
    Display* display, Window window, int left, int top, int width, int height)
{
    std::vector<unsigned long> pixels;
    // A refusal goes to Xlib's error handler first; null arrives here only if that handler
    // returns.
    XImage* image = XGetImage(display, window, left, top, width, height, AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    // Pixel (x, y) lands at index y * width + x: with width 10, (3, 2) is at 23.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}
