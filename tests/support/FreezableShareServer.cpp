// The freezable share's server, a program of its own: a test's threads may wait on the share
// while it is frozen, and a server in the test's own process could then never end with it.
// Started by TFreezableShare with the disk folder and the mount point; mounts, writes "ok" or
// the reason it could not on a line of standard output, then serves. Commands come as single
// bytes on standard input: F freeze, T thaw (both answered "k"), H the number of operations
// held (answered with 8 bytes). The end of standard input thaws, unmounts and ends it.
#define FUSE_USE_VERSION 35

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <fuse_lowlevel.h>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// One file or folder of the disk that the kernel knows; an O_PATH handle keeps it reachable
// after it was renamed or unlinked, as a file held open on a server is.
struct TInode {
    int Fd = -1;
    // Look-ups the kernel still holds on this node. MakeEntry adds one for each entry it makes,
    // Forget takes them back, and at zero the node is destroyed.
    std::uint64_t Lookups = 0;
};

// Opening this path reaches the file behind the handle, whatever its name is now. It serves calls
// that need a path, or a real open where the O_PATH handle cannot read or write.
std::string FdPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Gives 0 for success, as FUSE replies expect. It must see the result before another call can
// change errno.
int ErrorOf(int result)
{
    return result == -1 ? errno : 0;
}

// Everything runs on the one thread of this program: the kernel's requests, the interrupts
// of requests held, and the commands.
struct TServer {
    // Runs an operation now, or keeps it for the thaw while frozen. A held request whose
    // caller is interrupted (a program killed while it waits) is answered "interrupted", as a
    // share's wait ends for a killed program; the answer waits until the interrupt's own
    // handling is over.
    void Hold(fuse_req_t req, std::function<void()> operation)
    {
        if (!Frozen)
            return operation();
        Pending.emplace_back(req, std::move(operation));
        fuse_req_interrupt_func(req, OnInterrupt, this);
    }
    // Only notes the request: a reply frees it, and libfuse is still using it while it calls this.
    static void OnInterrupt(fuse_req_t req, void* server) { static_cast<TServer*>(server)->Interrupted.push_back(req); }
    void AnswerInterrupted()
    {
        for (fuse_req_t req : Interrupted) {
            const auto held = std::find_if(Pending.begin(), Pending.end(), [req](const auto& p) { return p.first == req; });
            // A request that is no longer held has had its answer; a second reply would touch
            // freed memory.
            if (held == Pending.end())
                continue;
            // Dropping the operation means the thaw will not run it, so a held write of a killed
            // program never reaches the disk.
            Pending.erase(held);
            fuse_reply_err(req, EINTR);
        }
        Interrupted.clear();
    }
    void Thaw()
    {
        // Cleared before the loop, so that Hold would run an operation directly and could not
        // append to Pending while it is walked.
        Frozen = false;
        for (const auto& [req, operation] : Pending)
            operation();
        Pending.clear();
    }

    [[nodiscard]] std::string Mount(const char* folder, const char* mountPoint);
    void Serve();
    // False at the end of the commands.
    bool Command();
    // Needs a Mount that returned "ok", since it uses both the session and the root handle.
    void Unmount();

    // The number the kernel holds for a file is the address of its TInode, valid until Forget has
    // taken back the last look-up. The root has a fixed number of its own and is no entry of the
    // map.
    TInode& Node(fuse_ino_t ino) { return ino == FUSE_ROOT_ID ? Root : *reinterpret_cast<TInode*>(ino); }
    int MakeEntry(fuse_ino_t parent, const std::string& name, fuse_entry_param& entry);
    void ReplyEntry(fuse_req_t req, fuse_ino_t parent, const std::string& name);
    void ReplyAttr(fuse_req_t req, fuse_ino_t ino);
    void Forget(fuse_ino_t ino, std::uint64_t count);
    int SetAttr(fuse_ino_t ino, const struct stat& attr, int valid, const fuse_file_info* fi);
    void ReadDir(fuse_req_t req, DIR* dir, std::size_t size, off_t offset);

    // Requests are still received while this is set; only their execution waits.
    bool Frozen = false;
    std::vector<std::pair<fuse_req_t, std::function<void()>>> Pending;
    std::vector<fuse_req_t> Interrupted;

    TInode Root;
    // Keyed by device and inode number, so two hard links to one file share a node. The nodes live
    // on the heap because their addresses serve as the kernel's numbers and must not move.
    std::map<std::pair<dev_t, ino_t>, std::unique_ptr<TInode>> Inodes;
    fuse_session* Session = nullptr;
};

// The user data is the server that Mount passed to fuse_session_new.
TServer& ServerOf(fuse_req_t req)
{
    return *static_cast<TServer*>(fuse_req_userdata(req));
}

void Reply(fuse_req_t req, int error)
{
    fuse_reply_err(req, error);
}

// Takes over `fd`: it travels in `fh` to the later reads and writes, and OnRelease closes it. For
// -1, errno must still be that of the failed open.
void OpenFile(fuse_req_t req, int fd, fuse_file_info& fi)
{
    if (fd == -1)
        return Reply(req, errno);
    fi.fh = static_cast<std::uint64_t>(fd);
    // Every read and write goes to the share, past the kernel's page cache.
    fi.direct_io = 1;
    fuse_reply_open(req, &fi);
}

void OnLookup(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    auto& s = ServerOf(req);
    // The operation may run long after this handler returned, when the request's buffer has been
    // reused. That is why the handlers capture copies of names, attributes, data and file info,
    // never the pointers they were given.
    s.Hold(req, [&s, req, parent, n = std::string(name)] { s.ReplyEntry(req, parent, n); });
}

void OnForget(fuse_req_t req, fuse_ino_t ino, std::uint64_t count)
{
    ServerOf(req).Forget(ino, count);
    // A forget expects no answer; this only frees the request. It bypasses Hold, so nodes can go
    // away even while frozen.
    fuse_reply_none(req);
}

void OnForgetMulti(fuse_req_t req, std::size_t count, fuse_forget_data* forgets)
{
    auto& s = ServerOf(req);
    for (std::size_t i = 0; i < count; ++i)
        s.Forget(forgets[i].ino, forgets[i].nlookup);
    fuse_reply_none(req);
}

void OnGetAttr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, ino] { s.ReplyAttr(req, ino); });
}

void OnSetAttr(fuse_req_t req, fuse_ino_t ino, struct stat* attr, int valid, fuse_file_info* fi)
{
    auto& s = ServerOf(req);
    // `fi` is null when the change does not come through an open file. The optional keeps that
    // difference, which decides between ftruncate and truncate in SetAttr.
    const std::optional<fuse_file_info> file = fi ? std::optional(*fi) : std::nullopt;
    s.Hold(req, [&s, req, ino, a = *attr, valid, file] {
        const int error = s.SetAttr(ino, a, valid, file ? &*file : nullptr);
        if (error != 0)
            return Reply(req, error);
        // The kernel expects the resulting attributes as the answer, so they are read back from
        // the disk instead of echoing the request.
        s.ReplyAttr(req, ino);
    });
}

void OnOpen(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, ino, f = *fi]() mutable {
        // The node's O_PATH handle cannot read or write, so the file is opened anew through its
        // /proc path. That path is itself a link, and O_NOFOLLOW would make the open fail.
        OpenFile(req, ::open(FdPath(s.Node(ino).Fd).c_str(), f.flags & ~O_NOFOLLOW), f);
    });
}

void OnCreate(fuse_req_t req, fuse_ino_t parent, const char* name, mode_t mode, fuse_file_info* fi)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, parent, n = std::string(name), mode, f = *fi]() mutable {
        // An O_EXCL among the flags is kept, so an exclusive create of an existing name still
        // fails on the disk.
        const int fd = ::openat(s.Node(parent).Fd, n.c_str(), (f.flags | O_CREAT) & ~O_NOFOLLOW, mode);
        if (fd == -1)
            return Reply(req, errno);
        fuse_entry_param entry{};
        // A create is a look-up and an open in one, so the reply needs both an entry and a handle.
        // If the entry fails, nobody will release the descriptor, so it is closed here.
        if (const int error = s.MakeEntry(parent, n, entry); error != 0) {
            ::close(fd);
            return Reply(req, error);
        }
        f.fh = static_cast<std::uint64_t>(fd);
        f.direct_io = 1;
        fuse_reply_create(req, &entry, &f);
    });
}

void OnRead(fuse_req_t req, fuse_ino_t, std::size_t size, off_t offset, fuse_file_info* fi)
{
    auto& s = ServerOf(req);
    s.Hold(req, [req, size, offset, fd = static_cast<int>(fi->fh)] {
        std::vector<char> bytes(size);
        // A short count is passed on as it is: asking for 4096 bytes with 100 left replies 100,
        // and at the end of the file the empty reply means end of file.
        const ssize_t count = ::pread(fd, bytes.data(), size, offset);
        if (count == -1)
            return Reply(req, errno);
        fuse_reply_buf(req, bytes.data(), static_cast<std::size_t>(count));
    });
}

void OnWrite(fuse_req_t req, fuse_ino_t, const char* data, std::size_t size, off_t offset, fuse_file_info* fi)
{
    auto& s = ServerOf(req);
    // The data is copied by its length, so zero bytes in it survive.
    s.Hold(req, [req, bytes = std::string(data, size), offset, fd = static_cast<int>(fi->fh)] {
        const ssize_t count = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (count == -1)
            return Reply(req, errno);
        fuse_reply_write(req, static_cast<std::size_t>(count));
    });
}

// Closing a file flushes it first: like the release, it is answered even while frozen.
void OnFlush(fuse_req_t req, fuse_ino_t, fuse_file_info* fi)
{
    // Closing a duplicate triggers the disk file system's own flush and yields its error, while
    // the original stays open. It has to, since one open file can be flushed several times before
    // its release.
    Reply(req, ErrorOf(::close(::dup(static_cast<int>(fi->fh)))));
}

void OnRelease(fuse_req_t req, fuse_ino_t, fuse_file_info* fi)
{
    Reply(req, ErrorOf(::close(static_cast<int>(fi->fh))));
}

void OnFsync(fuse_req_t req, fuse_ino_t, int dataOnly, fuse_file_info* fi)
{
    auto& s = ServerOf(req);
    s.Hold(req, [req, dataOnly, fd = static_cast<int>(fi->fh)] {
        Reply(req, ErrorOf(dataOnly ? ::fdatasync(fd) : ::fsync(fd)));
    });
}

void OnOpenDir(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, ino, f = *fi]() mutable {
        // Opening "." relative to the O_PATH handle gives a descriptor that can be listed. On
        // success fdopendir owns it.
        const int fd = ::openat(s.Node(ino).Fd, ".", O_RDONLY | O_DIRECTORY);
        DIR* dir = fd == -1 ? nullptr : ::fdopendir(fd);
        if (dir == nullptr) {
            // Saved first, because the close below may overwrite errno.
            const int error = errno;
            if (fd != -1)
                ::close(fd);
            return Reply(req, error);
        }
        // For folders `fh` holds a DIR pointer, not a descriptor, so only the folder handlers may
        // interpret it.
        f.fh = reinterpret_cast<std::uint64_t>(dir);
        fuse_reply_open(req, &f);
    });
}

void OnReadDir(fuse_req_t req, fuse_ino_t, std::size_t size, off_t offset, fuse_file_info* fi)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, size, offset, dir = reinterpret_cast<DIR*>(fi->fh)] { s.ReadDir(req, dir, size, offset); });
}

void OnReleaseDir(fuse_req_t req, fuse_ino_t, fuse_file_info* fi)
{
    // This also closes the descriptor opened in OnOpenDir.
    Reply(req, ErrorOf(::closedir(reinterpret_cast<DIR*>(fi->fh))));
}

void OnMkDir(fuse_req_t req, fuse_ino_t parent, const char* name, mode_t mode)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, parent, n = std::string(name), mode] {
        if (::mkdirat(s.Node(parent).Fd, n.c_str(), mode) == -1)
            return Reply(req, errno);
        // The kernel takes the new folder's entry from this reply, which counts as a look-up of
        // it.
        s.ReplyEntry(req, parent, n);
    });
}

void OnSymlink(fuse_req_t req, const char* target, fuse_ino_t parent, const char* name)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, t = std::string(target), parent, n = std::string(name)] {
        if (::symlinkat(t.c_str(), s.Node(parent).Fd, n.c_str()) == -1)
            return Reply(req, errno);
        s.ReplyEntry(req, parent, n);
    });
}

void OnReadLink(fuse_req_t req, fuse_ino_t ino)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, ino] {
        // readlinkat writes no terminator, so one byte is spare: a target of PATH_MAX bytes still
        // leaves the last element for the zero.
        std::vector<char> target(PATH_MAX + 1);
        // The empty name reads the link behind the handle itself, which works because MakeEntry
        // opened it without following it.
        const ssize_t count = ::readlinkat(s.Node(ino).Fd, "", target.data(), PATH_MAX);
        if (count == -1)
            return Reply(req, errno);
        target[static_cast<std::size_t>(count)] = '\0';
        fuse_reply_readlink(req, target.data());
    });
}

void OnUnlink(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    auto& s = ServerOf(req);
    // The node stays in the map: its handle keeps the unlinked file reachable until the kernel
    // forgets it.
    s.Hold(req, [&s, req, parent, n = std::string(name)] { Reply(req, ErrorOf(::unlinkat(s.Node(parent).Fd, n.c_str(), 0))); });
}

void OnRmDir(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, parent, n = std::string(name)] {
        Reply(req, ErrorOf(::unlinkat(s.Node(parent).Fd, n.c_str(), AT_REMOVEDIR)));
    });
}

void OnRename(fuse_req_t req, fuse_ino_t parent, const char* name, fuse_ino_t newParent, const char* newName,
              unsigned int flags)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, parent, n = std::string(name), newParent, nn = std::string(newName), flags] {
        // renameat knows no flags. Ignoring one such as RENAME_NOREPLACE would overwrite a file
        // the caller wanted kept, so any flag is refused.
        if (flags != 0)
            return Reply(req, EINVAL);
        // No node needs updating, since the handles follow the file to its new name.
        Reply(req, ErrorOf(::renameat(s.Node(parent).Fd, n.c_str(), s.Node(newParent).Fd, nn.c_str())));
    });
}

void OnStatFs(fuse_req_t req, fuse_ino_t ino)
{
    auto& s = ServerOf(req);
    s.Hold(req, [&s, req, ino] {
        struct statvfs info {};
        if (::statvfs(FdPath(s.Node(ino).Fd).c_str(), &info) == -1)
            return Reply(req, errno);
        fuse_reply_statfs(req, &info);
    });
}

// An operation left unset, such as link, is answered with ENOSYS by libfuse.
fuse_lowlevel_ops Operations()
{
    fuse_lowlevel_ops ops{};
    ops.lookup = OnLookup;
    ops.forget = OnForget;
    ops.forget_multi = OnForgetMulti;
    ops.getattr = OnGetAttr;
    ops.setattr = OnSetAttr;
    ops.open = OnOpen;
    ops.create = OnCreate;
    ops.read = OnRead;
    ops.write = OnWrite;
    ops.flush = OnFlush;
    ops.release = OnRelease;
    ops.fsync = OnFsync;
    ops.opendir = OnOpenDir;
    ops.readdir = OnReadDir;
    ops.releasedir = OnReleaseDir;
    ops.mkdir = OnMkDir;
    ops.symlink = OnSymlink;
    ops.readlink = OnReadLink;
    ops.unlink = OnUnlink;
    ops.rmdir = OnRmDir;
    ops.rename = OnRename;
    ops.statfs = OnStatFs;
    return ops;
}

const fuse_lowlevel_ops ShareOperations = Operations();

// Opens the name, matches the file to a node already known or makes a new one, and returns 0 or an
// error number. Each success counts one look-up that the kernel gives back through Forget, so a
// finished entry has to be sent.
int TServer::MakeEntry(fuse_ino_t parent, const std::string& name, fuse_entry_param& entry)
{
    // O_PATH needs no read permission on the file, and O_NOFOLLOW yields a symbolic link itself,
    // leaving its resolution to the kernel.
    const int fd = ::openat(Node(parent).Fd, name.c_str(), O_PATH | O_NOFOLLOW);
    if (fd == -1)
        return errno;
    struct stat info {};
    if (::fstatat(fd, "", &info, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) == -1) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    // For a file not yet known, the subscript inserts an empty pointer, which the test below takes
    // as first sight. A known file keeps its old handle. An open handle also keeps the inode
    // number from being reused, so the key stays unique while the node lives.
    auto& inode = Inodes[{info.st_dev, info.st_ino}];
    if (inode) {
        ::close(fd);
    } else {
        inode = std::make_unique<TInode>();
        inode->Fd = fd;
    }
    ++inode->Lookups;
    entry.ino = reinterpret_cast<fuse_ino_t>(inode.get());
    entry.attr = info;
    // Nothing is cached: every look-up and stat reaches the share.
    entry.attr_timeout = 0;
    entry.entry_timeout = 0;
    return 0;
}

void TServer::ReplyEntry(fuse_req_t req, fuse_ino_t parent, const std::string& name)
{
    fuse_entry_param entry{};
    if (const int error = MakeEntry(parent, name, entry); error != 0)
        return Reply(req, error);
    fuse_reply_entry(req, &entry);
}

void TServer::ReplyAttr(fuse_req_t req, fuse_ino_t ino)
{
    struct stat info {};
    if (::fstatat(Node(ino).Fd, "", &info, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) == -1)
        return Reply(req, errno);
    fuse_reply_attr(req, &info, 0);
}

void TServer::Forget(fuse_ino_t ino, std::uint64_t count)
{
    if (ino == FUSE_ROOT_ID)
        return;
    TInode& inode = Node(ino);
    // Taking at most what is there keeps the unsigned counter from wrapping: with 2 left and a
    // count of 3, it drops to 0.
    inode.Lookups -= std::min(count, inode.Lookups);
    if (inode.Lookups > 0)
        return;
    // The node does not store its map key, so it is read again through the handle, which must
    // happen before the close. The erase then destroys `inode`.
    struct stat info {};
    ::fstatat(inode.Fd, "", &info, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW);
    ::close(inode.Fd);
    Inodes.erase({info.st_dev, info.st_ino});
}

// Applies only what `valid` names and stops at the first error, leaving earlier changes in place.
// The times come last because changing the size would otherwise overwrite the modification time
// just set.
int TServer::SetAttr(fuse_ino_t ino, const struct stat& attr, int valid, const fuse_file_info* fi)
{
    const std::string path = FdPath(Node(ino).Fd);
    if ((valid & FUSE_SET_ATTR_MODE) != 0 && ::chmod(path.c_str(), attr.st_mode) == -1)
        return errno;
    if ((valid & (FUSE_SET_ATTR_UID | FUSE_SET_ATTR_GID)) != 0) {
        // An id of -1 tells fchownat to leave that owner or group as it is.
        const uid_t uid = (valid & FUSE_SET_ATTR_UID) != 0 ? attr.st_uid : static_cast<uid_t>(-1);
        const gid_t gid = (valid & FUSE_SET_ATTR_GID) != 0 ? attr.st_gid : static_cast<gid_t>(-1);
        if (::fchownat(Node(ino).Fd, "", uid, gid, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) == -1)
            return errno;
    }
    if ((valid & FUSE_SET_ATTR_SIZE) != 0) {
        // With an open file the size changes through its descriptor, which works even when the
        // file's mode would no longer allow opening it for writing.
        const int result = fi ? ::ftruncate(static_cast<int>(fi->fh), attr.st_size) : ::truncate(path.c_str(), attr.st_size);
        if (result == -1)
            return errno;
    }
    if ((valid & (FUSE_SET_ATTR_ATIME | FUSE_SET_ATTR_MTIME)) != 0) {
        // Both times start as "leave alone", so setting only one of them does not disturb the
        // other.
        timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
        // The kernel sets the NOW bit together with the plain one, so it has to be tested first.
        if ((valid & FUSE_SET_ATTR_ATIME_NOW) != 0)
            times[0].tv_nsec = UTIME_NOW;
        else if ((valid & FUSE_SET_ATTR_ATIME) != 0)
            times[0] = attr.st_atim;
        if ((valid & FUSE_SET_ATTR_MTIME_NOW) != 0)
            times[1].tv_nsec = UTIME_NOW;
        else if ((valid & FUSE_SET_ATTR_MTIME) != 0)
            times[1] = attr.st_mtim;
        if (::utimensat(AT_FDCWD, path.c_str(), times, 0) == -1)
            return errno;
    }
    return 0;
}

// Each call starts at the entry the kernel names, so an entry that did not fit is not lost.
void TServer::ReadDir(fuse_req_t req, DIR* dir, std::size_t size, off_t offset)
{
    // The offset is the d_off of the last entry the kernel took, or 0 for the start. Rewinding
    // also makes the stream see files added since it was opened.
    if (offset == 0)
        ::rewinddir(dir);
    else
        ::seekdir(dir, offset);
    std::vector<char> bytes(size);
    std::size_t used = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        info.st_ino = entry->d_ino;
        // A listing carries only the inode number and the file type; the other attributes come
        // from a later look-up.
        info.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        const std::size_t room = size - used;
        // Returns the size the entry needs even if it does not fit, and then writes nothing. With
        // 40 bytes left and 48 needed the loop ends, and the next call begins with this entry.
        const std::size_t needed = fuse_add_direntry(req, bytes.data() + used, room, entry->d_name, &info, entry->d_off);
        if (needed > room)
            break;
        used += needed;
    }
    // An empty reply, with `used` still 0, tells the kernel that the listing is complete.
    fuse_reply_buf(req, bytes.data(), used);
}

std::string TServer::Mount(const char* folder, const char* mountPoint)
{
    Root.Fd = ::open(folder, O_PATH | O_DIRECTORY);
    if (Root.Fd == -1)
        return std::string("cannot open the share's folder ") + folder;
    std::string program = "freezable-share";
    std::string option = "-o";
    std::string names = "fsname=freezable-share,subtype=freezable";
    char* argv[] = {program.data(), option.data(), names.data(), nullptr};
    fuse_args args = FUSE_ARGS_INIT(3, argv);
    // The last argument comes back as the user data of each request, where ServerOf finds it.
    Session = fuse_session_new(&args, &ShareOperations, sizeof ShareOperations, this);
    fuse_opt_free_args(&args);
    if (Session == nullptr)
        return "fuse_session_new failed";
    if (fuse_session_mount(Session, mountPoint) != 0) {
        fuse_session_destroy(Session);
        Session = nullptr;
        return std::string("cannot mount FUSE on ") + mountPoint + " although /dev/fuse is there";
    }
    return "ok";
}

// Waits for commands and kernel requests together and handles one at a time, until the commands
// end or the session does.
void TServer::Serve()
{
    // libfuse allocates the memory on the first receive and reuses it for later requests, so it is
    // freed once, after the loop.
    fuse_buf buffer{};
    pollfd watched[2] = {{fuse_session_fd(Session), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (true) {
        if (::poll(watched, 2, -1) == -1) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Commands go before requests: if both are ready, a freeze takes effect before the waiting
        // request is handled. A closed input also shows here, and Command then reads nothing and
        // returns false.
        if (watched[1].revents != 0) {
            if (!Command())
                break;
            continue;
        }
        const int received = fuse_session_receive_buf(Session, &buffer);
        if (received == -EINTR || received == -EAGAIN)
            continue;
        // Zero means the session has ended, for instance by an unmount from outside; a negative
        // value is an error.
        if (received <= 0)
            break;
        fuse_session_process_buf(Session, &buffer);
        AnswerInterrupted();
    }
    std::free(buffer.mem);
}

bool TServer::Command()
{
    char command = 0;
    if (::read(STDIN_FILENO, &command, 1) != 1)
        return false;
    if (command == 'H') {
        // Sent as 8 raw bytes in the machine's own order, which the reader on the same machine
        // takes in unchanged.
        const std::uint64_t held = Pending.size();
        return ::write(STDOUT_FILENO, &held, sizeof held) == sizeof held;
    }
    if (command == 'F')
        Frozen = true;
    else if (command == 'T')
        Thaw();
    // The answer follows the change, so whoever has read it can rely on the new state.
    return ::write(STDOUT_FILENO, "k", 1) == 1;
}

// The unmount closes the device, which ends the connection: a file still open on the
// detached mount fails from here on instead of waiting for a server that is gone.
void TServer::Unmount()
{
    // The held operations still need the session and the handles, so they are answered before
    // either goes.
    Thaw();
    fuse_session_unmount(Session);
    fuse_session_destroy(Session);
    for (auto& [key, inode] : Inodes)
        ::close(inode->Fd);
    ::close(Root.Fd);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: freezable_share FOLDER MOUNTPOINT\n");
        return 2;
    }
    TServer server;
    const std::string mounted = server.Mount(argv[1], argv[2]);
    const std::string line = mounted + "\n";
    // The reason is written before giving up, so that the starting process can report why nothing
    // was mounted.
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || mounted != "ok")
        return 1;
    server.Serve();
    server.Unmount();
    return 0;
}
