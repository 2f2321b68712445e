#pragma once

#include "toolkit/interp.h"

#include <functional>

namespace tk {

// A call that the event loop makes once it has no events left to handle, as Tk does its own
// redrawing and geometry work: however often it is asked for meanwhile, it runs once.
class IdleCall {
public:
    IdleCall(Interp& interp, std::function<void()> call);
    ~IdleCall();
    IdleCall(IdleCall const&) = delete;
    IdleCall& operator=(IdleCall const&) = delete;

    // Asks for the call; nothing more when it is pending already.
    void schedule();
    // Asks for the call after every idle call asked for so far, also when it is pending.
    void schedule_last();
    // The call pending, if it is, is not made.
    void cancel();

private:
    static void run(ClientData data);

    Interp& m_interp;
    std::function<void()> m_call;
    bool m_pending { false };
};

}
