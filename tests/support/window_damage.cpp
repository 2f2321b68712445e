/*
 * Has the server report a window's damage on a private connection, where changes() empties the
 * queue and counts.
 */
#include "support/window_damage.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdexcept>

WindowDamage::WindowDamage(Window window)
    : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        throw std::runtime_error("cannot open the display");
    int error_base = 0;
    if (!XDamageQueryExtension(m_display, &m_event_base, &error_base)) {
        // A constructor that throws gets no destructor call, so the connection is closed here.
        XCloseDisplay(m_display);
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    // Raw reports keep coming without XDamageSubtract in between.
    m_damage = XDamageCreate(m_display, window, XDamageReportRawRectangles);
    XSync(m_display, False);
}

WindowDamage::~WindowDamage()
{
    XDamageDestroy(m_display, m_damage);
    XCloseDisplay(m_display);
}

int WindowDamage::changes()
{
    // The round trip brings in events still under way before counting.
    XSync(m_display, False);
    int count = 0;
    XEvent event;
    while (XCheckTypedEvent(m_display, m_event_base + XDamageNotify, &event))
        ++count;
    return count;
}
