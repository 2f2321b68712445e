#pragma once

// Whether the X server has drawn into a window: the DAMAGE extension reports every change of
// its contents, whoever drew them, to a connection of the test's own.

struct _XDisplay;

class WindowDamage {
public:
    using Window = unsigned long;

    explicit WindowDamage(Window window);
    ~WindowDamage();
    WindowDamage(WindowDamage const&) = delete;
    WindowDamage& operator=(WindowDamage const&) = delete;

    // How many changes of the window's contents the server has reported since the last call.
    int changes();

private:
    _XDisplay* m_display;
    unsigned long m_damage { 0 };
    int m_event_base { 0 };
};
