/*
 * Runs the clock with the build's send setting, returning its status.
 */
#include "clock_window/startup.h"

int main()
{
    return clock_window::run_taktische_zeit(clock_window::answers_send);
}
