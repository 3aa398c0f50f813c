#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "ErrorCodes.h"

// Open flags: one access mode (the first present of opRead, opReadWrite, opWrite) and at
// most one sharing mode (the first present, in this order).
constexpr std::uint32_t opRead = 1;
constexpr std::uint32_t opReadWrite = 2;
constexpr std::uint32_t opWrite = 4;
constexpr std::uint32_t shDenyNone = 256;
constexpr std::uint32_t shDenyWrite = 512;
constexpr std::uint32_t shDenyRead = 1024;
constexpr std::uint32_t shDenyAll = 2048;

// The answer of a read or write that failed, and of a seek that failed.
constexpr std::uint32_t SharedFailure = 0xFFFFFFFF;
constexpr std::uint64_t SharedSeekFailure = 0xFFFFFFFFFFFFFFFF;

constexpr std::size_t SharedNameLimit = 255;

struct TSharedFile {
    int Handle = -1;
    std::string Name;
    std::uint16_t Mode = 0;
    std::uint32_t LastOsError = 0;
    bool IsOpen = false;
    // Each transfer is positioned by the layer itself, so a seek costs no system call.
    std::uint64_t Position = 0;
};

// Code of the most recent failure in the layer on this thread; successful calls leave it
// alone. Per thread, as the monitor program's reads run on a thread of their own.
extern thread_local std::uint16_t FileError;

// Opens an existing file; never creates one.
[[nodiscard]] bool SharedOpen(const std::string& name, std::uint32_t flags, TSharedFile* file);
bool SharedClose(TSharedFile* file);
// origin: 0 from the start, 1 from the current position, 2 from the end.
// Positions are 64-bit: history files grow past 4 GiB.
[[nodiscard]] std::uint64_t SharedSeek(TSharedFile* file, std::int64_t offset, int origin);
[[nodiscard]] std::uint32_t SharedRead(TSharedFile* file, void* buffer, std::uint32_t count);
[[nodiscard]] std::uint32_t SharedWrite(TSharedFile* file, const void* buffer, std::uint32_t count);

// Grows the file to at least `size` bytes with room that is really on the disk; a file
// that is already as long stays as it is.
[[nodiscard]] bool SharedAllocate(TSharedFile* file, std::uint64_t size);
// Cuts the file (or extends it with zeros) to exactly `size` bytes.
[[nodiscard]] bool SharedTruncate(TSharedFile* file, std::uint64_t size);

// Takes an exclusive advisory lock on a byte range, waiting at most `wait` for another
// holder to let go (then "Locking violation"). The lock lasts until the file is closed.
// Where the file system offers no byte-range locks the call succeeds without one.
[[nodiscard]] bool SharedLockRange(TSharedFile* file, std::uint32_t offset, std::uint32_t length,
                                   std::chrono::milliseconds wait);

// The DOS-style mode byte for a set of open flags, or 0 when no access mode is given.
std::uint16_t OpenModeBits(std::uint32_t flags);
