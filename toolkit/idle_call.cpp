/*
 * Keeps at most one idle handler registered with Tcl, m_pending telling whether there is one.
 */
#include "toolkit/idle_call.h"

namespace tk {

IdleCall::IdleCall(Interp& interp, std::function<void()> call)
    : m_interp(interp)
    , m_call(std::move(call))
{ }

IdleCall::~IdleCall()
{
    // Tcl holds a bare pointer to this object while a call is pending.
    cancel();
}

void IdleCall::schedule()
{
    if (m_pending)
        return;
    Tcl_DoWhenIdle(run, this);
    m_pending = true;
}

void IdleCall::schedule_last()
{
    cancel();
    schedule();
}

void IdleCall::cancel()
{
    if (m_pending)
        Tcl_CancelIdleCall(run, this);
    m_pending = false;
}

void IdleCall::run(ClientData data)
{
    auto& idle = *static_cast<IdleCall*>(data);
    // Cleared first, so that the callback itself can schedule the next run.
    idle.m_pending = false;
    idle.m_interp.run_callback(idle.m_call);
}

}
