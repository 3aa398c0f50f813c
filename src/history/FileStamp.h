#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A file's last-modification time, as finely as the file system keeps it.
struct TFileStamp {
    std::int64_t Seconds = 0;
    std::int64_t Nanoseconds = 0;

    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the ordinary file under `path`; nothing when there is none (no such path,
// a folder, a device). One status look-up, the file is not opened.
[[nodiscard]] std::optional<TFileStamp> RegularFileStamp(const std::string& path);
