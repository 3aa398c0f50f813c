/*
 * Identifies files by device and inode instead of by name, so that CheckName can tell whether a
 * path still leads to a file identified earlier. Symbolic links are followed.
 */
#include "FileIdentity.h"

#include <sys/stat.h>

namespace {

TFileIdentity IdentityOf(const struct stat& info)
{
    return {info.st_dev, info.st_ino};
}

} // namespace

std::optional<TFileIdentity> IdentityOfPath(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}

std::optional<TFileIdentity> IdentityOfHandle(int handle)
{
    struct stat info {};
    if (handle < 0 || ::fstat(handle, &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}

TNameCheck CheckName(const std::string& path, const TFileIdentity& held)
{
    const std::optional<TFileIdentity> named = IdentityOfPath(path);
    // Any failure of stat ends here, a folder that may not be searched as well as a missing name.
    if (!named)
        return TNameCheck::NoFile;
    return *named == held ? TNameCheck::SameFile : TNameCheck::OtherFile;
}
