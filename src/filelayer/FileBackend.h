#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// What the shared file layer needs from a platform. Every failure is reported as a
// system code of the DOS/OS2 numbering (ErrorCodes.h), 0 meaning no system error.
namespace FileBackend {

struct TTransfer {
    std::uint32_t Count = 0;
    std::uint32_t OsError = 0;
};

// Opens an existing file with the access mode of opRead, opReadWrite or opWrite;
// answers the handle, or -1 with osError set.
int Open(const std::string& name, std::uint32_t access, std::uint32_t& osError);
std::uint32_t Close(int handle);
// The file's size, or a system code in osError.
std::uint64_t Size(int handle, std::uint32_t& osError);
TTransfer Read(int handle, void* buffer, std::uint32_t count, std::uint64_t position);
TTransfer Write(int handle, const void* buffer, std::uint32_t count, std::uint64_t position);
// Makes the bytes up to `size` real on the disk (allocated, not a sparse hole), so that a
// full disk refuses them now rather than a later write into them.
std::uint32_t Allocate(int handle, std::uint64_t size);
std::uint32_t Truncate(int handle, std::uint64_t size);
std::uint32_t LockRange(int handle, std::uint32_t offset, std::uint32_t length, std::chrono::milliseconds wait);

} // namespace FileBackend
