#include "support/FileSizeLimit.h"

#include <stdexcept>

TFileSizeLimit::TFileSizeLimit(std::size_t bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &Saved) != 0)
        throw std::runtime_error("cannot read the file size limit");
    // Without this the process would be ended instead of the write failing.
    SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = Saved;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("cannot set the file size limit");
}

TFileSizeLimit::~TFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, SavedHandler);
}
