#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

// Which file a name or an open handle leads to: the device and the inode, the same for every
// name and handle of one file, and different for a file put under the same name later.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;

    bool operator==(const TFileIdentity&) const = default;
};

[[nodiscard]] std::optional<TFileIdentity> IdentityOfPath(const std::string& path);
[[nodiscard]] std::optional<TFileIdentity> IdentityOfHandle(int handle);

enum class TNameCheck {
    // The name still leads to the file held.
    SameFile,
    // Another file was put under the name (renamed over, or deleted and made anew).
    OtherFile,
    // Nothing can be found under the name any more.
    NoFile,
};

// Whether `path` still leads to the file known as `held`.
[[nodiscard]] TNameCheck CheckName(const std::string& path, const TFileIdentity& held);
