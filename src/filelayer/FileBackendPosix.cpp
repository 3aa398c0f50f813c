#include "FileBackend.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "ErrorCodes.h"
#include "SharedFile.h"

namespace FileBackend {
namespace {

enum class TDirection { Open, Read, Write };

// errno in the DOS/OS2 numbering, so that the layer's one translation table serves.
std::uint32_t OsErrorFromErrno(int err, TDirection direction)
{
    switch (err) {
    case ENOENT: return osFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return osPathNotFound;
    case EMFILE:
    case ENFILE: return osTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return osAccessDenied;
    // The layer only hands over descriptors it opened, so a refusal here means the
    // handle was not opened for this direction, which the system calls access denied.
    case EBADF: return direction == TDirection::Open ? osInvalidHandle : osAccessDenied;
    case EROFS: return osWriteProtect;
    case ETXTBSY:
    case EBUSY: return osSharingViolation;
    case EAGAIN:
    case EDEADLK: return osLockViolation;
    case EEXIST: return osFileExists;
    case ESPIPE: return osSeekOnDevice;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return osWriteFault;
    case EIO: return direction == TDirection::Read ? osReadFault : osWriteFault;
    default: return osGeneralFailure;
    }
}

// A missing file and a missing folder are both ENOENT here; the folder decides which.
std::uint32_t OpenFailure(const std::string& name, int err)
{
    if (err != ENOENT)
        return OsErrorFromErrno(err, TDirection::Open);
    const auto slash = name.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return osFileNotFound;
    struct stat folder {};
    return ::stat(name.substr(0, slash).c_str(), &folder) == 0 ? osFileNotFound : osPathNotFound;
}

int AccessFlags(std::uint32_t access)
{
    if (access == opRead)
        return O_RDONLY;
    return access == opReadWrite ? O_RDWR : O_WRONLY;
}

template <typename Transfer>
TTransfer Repeat(Transfer transfer, std::uint32_t count, TDirection direction)
{
    TTransfer result;
    while (result.Count < count) {
        const ssize_t n = transfer(result.Count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.OsError = OsErrorFromErrno(errno, direction);
            return result;
        }
        if (n == 0)
            break;
        result.Count += static_cast<std::uint32_t>(n);
    }
    return result;
}

bool LockHeldElsewhere(int err)
{
    return err == EAGAIN || err == EACCES;
}

bool LocksUnsupported(int err)
{
    return err == ENOLCK || err == EINVAL || err == EOPNOTSUPP;
}

// A FIFO or a device would block the open, or every read after it; only regular files and
// folders (refused by their first read) get past the open.
std::uint32_t NotARegularFile(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return OsErrorFromErrno(errno, TDirection::Open);
    if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
        return 0;
    return osSeekOnDevice;
}

} // namespace

int Open(const std::string& name, std::uint32_t access, std::uint32_t& osError)
{
    int fd = -1;
    do
        fd = ::open(name.c_str(), AccessFlags(access) | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        osError = OpenFailure(name, errno);
        return -1;
    }
    osError = NotARegularFile(fd);
    if (osError != 0) {
        ::close(fd);
        return -1;
    }
    // Only regular files are left, for which the flag means nothing; it is dropped all the same.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::uint32_t Close(int handle)
{
    // Retrying a close after EINTR could close a descriptor another open reused.
    if (::close(handle) != 0 && errno != EINTR)
        return OsErrorFromErrno(errno, TDirection::Write);
    return 0;
}

std::uint64_t Size(int handle, std::uint32_t& osError)
{
    struct stat info {};
    if (::fstat(handle, &info) != 0) {
        osError = OsErrorFromErrno(errno, TDirection::Read);
        return 0;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

TTransfer Read(int handle, void* buffer, std::uint32_t count, std::uint64_t position)
{
    auto* bytes = static_cast<char*>(buffer);
    return Repeat([&](std::uint32_t done) { return ::pread(handle, bytes + done, count - done, static_cast<off_t>(position) + done); },
                  count, TDirection::Read);
}

TTransfer Write(int handle, const void* buffer, std::uint32_t count, std::uint64_t position)
{
    const auto* bytes = static_cast<const char*>(buffer);
    return Repeat([&](std::uint32_t done) { return ::pwrite(handle, bytes + done, count - done, static_cast<off_t>(position) + done); },
                  count, TDirection::Write);
}

std::uint32_t Allocate(int handle, std::uint64_t size)
{
    int err = 0;
    do
        err = ::posix_fallocate(handle, 0, static_cast<off_t>(size));
    while (err == EINTR);
    return err == 0 ? 0 : OsErrorFromErrno(err, TDirection::Write);
}

std::uint32_t Truncate(int handle, std::uint64_t size)
{
    int result = 0;
    do
        result = ::ftruncate(handle, static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : OsErrorFromErrno(errno, TDirection::Write);
}

std::uint32_t LockRange(int handle, std::uint32_t offset, std::uint32_t length, std::chrono::milliseconds wait)
{
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = offset;
    range.l_len = length;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::fcntl(handle, F_OFD_SETLK, &range) == 0)
            return 0;
        const int err = errno;
        // The mailer takes no locks either; without them the update goes on as it always did.
        if (LocksUnsupported(err))
            return 0;
        if (!LockHeldElsewhere(err) && err != EINTR)
            return OsErrorFromErrno(err, TDirection::Write);
        if (std::chrono::steady_clock::now() >= deadline)
            return osLockViolation;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace FileBackend
