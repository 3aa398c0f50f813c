/*
 * Writes a complete file through POSIX calls and turns a failure into a result that carries the
 * path and the system's error text. WriteWholeFile opens the name, then WriteAndClose writes the
 * bytes, sets the final size and closes the handle, whether or not the writing succeeded.
 */
#include "FileCreation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TSimResult SystemFailure(const std::string& path)
{
    return TSimResult::Failure(path + ": " + std::strerror(errno));
}

bool WriteAll(int handle, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the bytes, so the loop goes on from `done` until all are
        // out.
        const ssize_t n = ::write(handle, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes and closes; the close is checked too, as some file systems report a lost write there.
TSimResult WriteAndClose(int handle, const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    if (!WriteAll(handle, bytes) || ::ftruncate(handle, static_cast<off_t>(bytes.size())) != 0) {
        // Built before the close, which may change errno.
        const TSimResult failed = SystemFailure(path);
        ::close(handle);
        return failed;
    }
    return ::close(handle) == 0 ? TSimResult::Success() : SystemFailure(path);
}

} // namespace

bool PathExists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

TSimResult WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, bool replace)
{
    // Without O_TRUNC the old length stays at first: 100 bytes written over a 300-byte file leave
    // it at 300 until ftruncate cuts it.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (replace ? 0 : O_EXCL);
    const int handle = ::open(path.c_str(), flags, 0666);
    if (handle < 0)
        return SystemFailure(path);
    return WriteAndClose(handle, path, bytes);
}
