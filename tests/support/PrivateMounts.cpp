#include "support/PrivateMounts.h"

#include <sched.h>
#include <sys/mount.h>

bool PrivateMounts()
{
    static const bool done = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return done;
}
