#pragma once

#include <csignal>
#include <cstddef>
#include <sys/resource.h>

// While it lives, a write that would make a file of this process larger than `bytes` fails,
// as on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(std::size_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Saved{};
    void (*SavedHandler)(int) = SIG_DFL;
};
