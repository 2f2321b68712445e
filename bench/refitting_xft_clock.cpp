// A minimal clock to measure the clock against: Xlib and Xft alone. Every second it proves the
// size of its line as the clock does, opening the font at the size it drew last and at the size
// above and closing both (and any other size it tries), and it draws the line, centred in the
// window, when the line or the window's size changed: the same tactical time, UTC, in Courier.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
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

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    Colormap colormap = DefaultColormap(display, screen);
    unsigned long black = BlackPixel(display, screen);
    Window window = XCreateSimpleWindow(
        display, RootWindow(display, screen), 0, 0, 600, 200, 0, black, black);
    XStoreName(display, window, "refitting Xft clock");
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    XMapWindow(display, window);
    XftDraw* draw = XftDrawCreate(display, window, visual, colormap);
    XftColor lime;
    XftColorAllocName(display, visual, colormap, "lime", &lime);

    int width = 600, height = 200, size = 24;
    std::string shown;
    bool exposed = false;
    auto fits = [&](int trial, std::string const& line) {
        XftFont* font = XftFontOpen(display, screen, XFT_FAMILY, XftTypeString, "Courier", XFT_SIZE,
            XftTypeDouble, double(trial), nullptr);
        XGlyphInfo extents {};
        XftTextExtentsUtf8(display, font, reinterpret_cast<FcChar8 const*>(line.data()),
            int(line.size()), &extents);
        bool fit = extents.xOff <= width && font->ascent + font->descent <= height;
        XftFontClose(display, font);
        return fit;
    };
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ConfigureNotify)
                width = event.xconfigure.width, height = event.xconfigure.height, shown.clear();
            if (event.type == Expose && event.xexpose.count == 0)
                exposed = true;
        }
        auto now = system_clock::now();
        std::string line = tactical_line(now);
        while (size > 24 && !fits(size, line))
            --size;
        while (fits(size + 1, line))
            ++size;
        if (exposed && (line != shown)) {
            XftFont* font = XftFontOpen(display, screen, XFT_FAMILY, XftTypeString, "Courier",
                XFT_SIZE, XftTypeDouble, double(size), nullptr);
            XGlyphInfo extents {};
            XftTextExtentsUtf8(display, font, reinterpret_cast<FcChar8 const*>(line.data()),
                int(line.size()), &extents);
            XClearWindow(display, window);
            XftDrawStringUtf8(draw, &lime, font, (width - extents.xOff) / 2,
                height / 2 + (font->ascent - font->descent) / 2,
                reinterpret_cast<FcChar8 const*>(line.data()), int(line.size()));
            XftFontClose(display, font);
            XFlush(display);
            shown = line;
        }
        auto next = ceil<seconds>(system_clock::now() + milliseconds(1));
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };
        int wait = int(duration_cast<milliseconds>(next - system_clock::now()).count()) + 1;
        poll(&connection, 1, std::max(wait, 0));
    }
}
