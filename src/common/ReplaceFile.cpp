#include "ReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

class TDescriptor {
public:
    explicit TDescriptor(int descriptor) : FDescriptor(descriptor) {}
    ~TDescriptor()
    {
        if (FDescriptor >= 0)
            ::close(FDescriptor);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    [[nodiscard]] int Get() const { return FDescriptor; }

private:
    int FDescriptor;
};

// The file that a chain of symbolic links leads to, whether it exists or not.
std::string LinkTarget(std::filesystem::path name)
{
    std::error_code failed;
    // As many links as the system itself follows before it gives up.
    for (int links = 0; links < 40 && std::filesystem::is_symlink(name, failed); ++links) {
        const std::filesystem::path next = std::filesystem::read_symlink(name, failed);
        if (failed)
            break;
        name = next.is_absolute() ? next : name.parent_path() / next;
    }
    return name.string();
}

// `bytes` as the whole file, on the disk when this answers true.
[[nodiscard]] bool Overwrite(int file, std::string_view bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::pwrite(file, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return ::ftruncate(file, static_cast<off_t>(bytes.size())) == 0 && ::fsync(file) == 0;
}

std::optional<std::string> ReadWhole(int file)
{
    std::string bytes;
    char block[16384];
    for (;;) {
        const ssize_t got = ::pread(file, block, sizeof block, static_cast<off_t>(bytes.size()));
        if (got == 0)
            return bytes;
        if (got > 0)
            bytes.append(block, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            return std::nullopt;
    }
}

// What open(2) would give a new file: all but the bits the umask takes away.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The old file's permission bits and owner, or a new file's bits when there is none.
bool TakeModeAndOwner(int file, const struct stat* old)
{
    if (!old)
        return ::fchmod(file, NewFileMode()) == 0;
    // The mode first, while the file is still ours to change.
    if (::fchmod(file, old->st_mode & 07777) != 0)
        return false;
    struct stat made {};
    if (::fstat(file, &made) != 0)
        return false;
    return (made.st_uid == old->st_uid && made.st_gid == old->st_gid) ||
           ::fchown(file, old->st_uid, old->st_gid) == 0;
}

struct TAttempt {
    std::error_code Failure;
    // The folder or the owner stood in the way, not the writing: the file may still be
    // written in place.
    bool InPlaceMayWork = false;
};

TAttempt ReplaceByRename(const std::string& target, std::string_view contents, const struct stat* old)
{
    // Beside the file, so that the rename stays within one file system.
    std::string temporary = target + ".XXXXXX";
    const TDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0)
        return {LastError(), true};
    TAttempt attempt;
    if (!TakeModeAndOwner(file.Get(), old))
        attempt = {LastError(), true};
    // Flushed before the rename, so that a crash cannot leave an empty file in its place.
    else if (!Overwrite(file.Get(), contents))
        attempt = {LastError(), false};
    else if (::rename(temporary.c_str(), target.c_str()) != 0)
        attempt = {LastError(), true};
    else
        return attempt;
    // Taken back first: a sticky folder lets only its owner remove another user's file.
    std::ignore = ::fchown(file.Get(), ::geteuid(), ::getegid());
    ::unlink(temporary.c_str());
    return attempt;
}

std::error_code WriteInPlace(int file, std::string_view contents)
{
    const std::optional<std::string> before = ReadWhole(file);
    if (!before)
        return LastError();
    if (Overwrite(file, contents))
        return {};
    const std::error_code failure = LastError();
    // The old bytes fit where they stood, so putting them back needs no room the disk lacks.
    std::ignore = Overwrite(file, *before);
    return failure;
}

} // namespace

std::error_code ReplaceFile(const std::string& fileName, std::string_view contents)
{
    const std::string target = LinkTarget(fileName);
    // Opened first, so that a file that may not be written is refused before anything is made.
    const TDescriptor old(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (old.Get() < 0)
        return errno == ENOENT ? ReplaceByRename(target, contents, nullptr).Failure : LastError();
    struct stat status {};
    if (::fstat(old.Get(), &status) != 0)
        return LastError();
    if (!S_ISREG(status.st_mode))
        return std::make_error_code(std::errc::invalid_argument);
    // A file of several names is changed where it is, so that every name sees the change.
    if (status.st_nlink == 1) {
        const TAttempt attempt = ReplaceByRename(target, contents, &status);
        if (!attempt.Failure || !attempt.InPlaceMayWork)
            return attempt.Failure;
    }
    return WriteInPlace(old.Get(), contents);
}
