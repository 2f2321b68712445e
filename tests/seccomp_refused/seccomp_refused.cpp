// Preloaded, libseccomp's seccomp_load fails as it does where the kernel refuses a filter (one
// built without filters, or too old for them): with -EINVAL, and no filter installed.

#include <cerrno>

extern "C" {

int seccomp_load(void const*)
{
    return -EINVAL;
}
}
