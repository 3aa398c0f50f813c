#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// Lowers the descriptor limit to the lowest free descriptor: every open fails while files
// can still be looked up. Unlike file permissions, this binds the superuser too.
class TNoFreeDescriptors {
public:
    TNoFreeDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &Saved);
        const int lowest = ::open("/dev/null", O_RDONLY);
        ::close(lowest);
        rlimit lowered = Saved;
        lowered.rlim_cur = static_cast<rlim_t>(lowest);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~TNoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &Saved); }
    TNoFreeDescriptors(const TNoFreeDescriptors&) = delete;
    TNoFreeDescriptors& operator=(const TNoFreeDescriptors&) = delete;

private:
    rlimit Saved{};
};
