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
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (replace ? 0 : O_EXCL);
    const int handle = ::open(path.c_str(), flags, 0666);
    if (handle < 0)
        return SystemFailure(path);
    return WriteAndClose(handle, path, bytes);
}

TSimResult ReplaceByRename(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    struct stat original {};
    if (::stat(path.c_str(), &original) != 0)
        return SystemFailure(path);
    std::string temporary = path + ".XXXXXX";
    const int handle = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (handle < 0)
        return SystemFailure(path);
    ::fchmod(handle, original.st_mode & 07777);
    TSimResult result = WriteAndClose(handle, temporary, bytes);
    if (result.Ok() && ::rename(temporary.c_str(), path.c_str()) != 0)
        result = SystemFailure(path);
    if (!result.Ok())
        ::unlink(temporary.c_str());
    return result;
}
