#include "support/Unprivileged.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Write, read and search past permission bits; act as the owner of any file.
constexpr int Overrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

} // namespace

TUnprivileged::TUnprivileged()
{
    if (syscall(SYS_capget, &FHeader, FSaved) != 0)
        throw std::runtime_error("cannot read the thread's capabilities");
    __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(FSaved), std::end(FSaved), std::begin(reduced));
    for (const int capability : Overrides)
        reduced[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    if (syscall(SYS_capset, &FHeader, reduced) != 0)
        throw std::runtime_error("cannot drop the thread's capabilities");
}

TUnprivileged::~TUnprivileged()
{
    syscall(SYS_capset, &FHeader, FSaved);
}
