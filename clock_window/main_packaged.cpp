// The program as it is installed or bundled: its files lie in its own resource directory.
#include "clock_window/startup.h"
#include "resources/packaged_resource_directory.h"
#include "resources/resource_path.h"

int main()
{
    resources::set_resource_directory(resources::packaged_resource_directory);
    return clock_window::run_taktische_zeit(clock_window::answers_send);
}
