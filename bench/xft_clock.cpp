// Minimal clocks to measure the clock against, on Xlib and Xft alone: the same tactical time
// (UTC, zone Z) in "Courier", centred, at the largest size that fits the window, redrawn
// 2 ms after each second of the wall clock as the clock's refresh is, cleared and drawn whole
// when the line or the size changed.
//
//   xft_clock [--prove-size]
//
// With --prove-size it keeps the clock's rule that each refresh proves its size: it holds the
// font it draws in, as Tk holds the clock's, and every second opens the size above and closes
// it again (growing while that fits), so that it makes the fonts the clock makes. It opens each
// size from the face fontconfig and Xft matched for it the first time, kept with Xft's
// description of its font, as the clock's kept faces do (toolkit/platform/kept_faces_xft.h).
// Without, it fits only when the window's size changes, and a second with no new text draws
// nothing.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <poll.h>
#include <string>

using namespace std::chrono;

static std::string tactical_line(system_clock::time_point now)
{
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm fields {};
    gmtime_r(&seconds, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%d%H%MZ%b%y", &fields);
    std::string line = text;
    std::transform(
        line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    line[6] = 'Z';
    return line;
}

int main(int argc, char** argv)
{
    bool prove_size = argc > 1 && std::strcmp(argv[1], "--prove-size") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    Colormap colormap = DefaultColormap(display, screen);
    unsigned long black = BlackPixel(display, screen);
    Window window = XCreateSimpleWindow(
        display, RootWindow(display, screen), 0, 0, 600, 200, 0, black, black);
    XStoreName(display, window, prove_size ? "Xft clock proving its size" : "minimal Xft clock");
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    XMapWindow(display, window);
    XftDraw* draw = XftDrawCreate(display, window, visual, colormap);
    XftColor lime;
    XftColorAllocName(display, visual, colormap, "lime", &lime);

    // The face of each size and Xft's description of its font, found once.
    std::map<int, std::pair<FcPattern*, XftFontInfo*>> faces;
    auto open = [&](int size) {
        auto kept = faces.find(size);
        if (kept == faces.end()) {
            FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Courier",
                FC_SIZE, FcTypeDouble, double(size), nullptr);
            FcResult result;
            FcPattern* face = XftFontMatch(display, screen, pattern, &result);
            FcPatternDestroy(pattern);
            kept = faces.emplace(size, std::pair(face, XftFontInfoCreate(display, face))).first;
        }
        auto [face, info] = kept->second;
        FcPatternReference(face);
        return XftFontOpenInfo(display, face, info);
    };
    int width = 600, height = 200;
    auto fits = [&](XftFont* font, std::string const& line) {
        XGlyphInfo extents {};
        XftTextExtentsUtf8(display, font, reinterpret_cast<FcChar8 const*>(line.data()),
            int(line.size()), &extents);
        return extents.xOff <= width && font->ascent + font->descent <= height;
    };
    auto trial_fits = [&](int size, std::string const& line) {
        XftFont* font = open(size);
        bool fit = fits(font, line);
        XftFontClose(display, font);
        return fit;
    };
    int size = 24;
    XftFont* font = open(size);
    bool refit = true, exposed = false;
    std::string shown;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ConfigureNotify
                && (event.xconfigure.width != width || event.xconfigure.height != height)) {
                width = event.xconfigure.width, height = event.xconfigure.height;
                refit = true;
            }
            if (event.type == Expose && event.xexpose.count == 0)
                exposed = true, shown.clear();
        }
        std::string line = tactical_line(system_clock::now());
        if (refit || prove_size) {
            int fitted = size;
            while (fitted > 24 && !(fitted == size ? fits(font, line) : trial_fits(fitted, line)))
                --fitted;
            while (trial_fits(fitted + 1, line))
                ++fitted;
            if (fitted != size) {
                XftFontClose(display, font);
                font = open(size = fitted);
                shown.clear();
            }
            refit = false;
        }
        if (exposed && line != shown) {
            XGlyphInfo extents {};
            XftTextExtentsUtf8(display, font, reinterpret_cast<FcChar8 const*>(line.data()),
                int(line.size()), &extents);
            XClearWindow(display, window);
            XftDrawStringUtf8(draw, &lime, font, (width - extents.xOff) / 2,
                height / 2 + (font->ascent - font->descent) / 2,
                reinterpret_cast<FcChar8 const*>(line.data()), int(line.size()));
            XFlush(display);
            shown = line;
        }
        auto now = system_clock::now();
        auto next = floor<seconds>(now) + seconds(1) + milliseconds(2);
        auto wait = duration_cast<nanoseconds>(next - now);
        timespec timeout { long(wait.count() / 1'000'000'000), long(wait.count() % 1'000'000'000) };
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };
        ppoll(&connection, 1, &timeout, nullptr);
    }
}
