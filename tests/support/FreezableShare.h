#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

// A FUSE file system on `mountPoint` that passes every operation through to `folder`, the
// share's disk. While frozen it holds every operation (look-up, stat, open, read, write,
// directory listing, ...) as a share whose server stopped answering does; only the closing
// ones (flush, release) and the kernel's forgetting of inodes still pass, so that a close
// never hangs. Thaw answers the held ones in the order they came. Reads bypass the kernel's
// page cache and nothing is cached for a look-up, so every access of a program reaches the
// share and a change made on the disk shows at once.
//
// The file system is served by a program of its own, started here, and mounted in a mount
// namespace of this process's own (PrivateMounts): a test that dies, even while some of its
// threads wait on the frozen share, ends the server too and leaves no mount behind. A held
// operation whose program is killed is answered at once, as a real share's wait ends.
class TFreezableShare {
public:
    TFreezableShare(const std::filesystem::path& folder, const std::filesystem::path& mountPoint);
    // Thaws first, so that no program waits for ever, then unmounts, frozen or not.
    ~TFreezableShare();
    TFreezableShare(const TFreezableShare&) = delete;
    TFreezableShare& operator=(const TFreezableShare&) = delete;

    // Why FUSE cannot run on this machine at all (no /dev/fuse even after loading the
    // module), or nothing when it should. A test skips on the first, and fails when a
    // share does not mount although FUSE should work.
    [[nodiscard]] static std::optional<std::string> Unavailable();

    [[nodiscard]] bool Mounted() const;
    // The reason the share did not mount.
    [[nodiscard]] const std::string& Failure() const;

    void Freeze();
    void Thaw();
    // The number of operations held now.
    [[nodiscard]] std::size_t Held() const;
    // Waits until at least `count` operations are held; false when that did not happen in time.
    [[nodiscard]] bool WaitHeld(std::size_t count, std::chrono::milliseconds limit) const;

private:
    // One command to the server and the bytes of its answer.
    void Ask(char command, void* answer, std::size_t size) const;

    pid_t Server = -1;
    // Both directions to the server; its standard input and output.
    int Channel = -1;
    bool FMounted = false;
    std::string FFailure;
};
