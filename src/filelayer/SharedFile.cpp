/*
 * Keeps a file position of its own on top of FileBackend and reports failures in two places: the
 * layer's code in the thread's FileError, and the system code in the file's LastOsError.
 * SharedOpen fills the TSharedFile that the other operations need; they check it with UsableFile
 * before touching the handle. Reads and writes start at Position and move it on, while SharedSeek
 * only calculates a new one. Success does not clear FileError, so it has meaning only after a
 * failed or short call.
 */
#include "SharedFile.h"

#include <array>

#include "FileBackend.h"

thread_local std::uint16_t FileError = 0;

namespace {

struct TModeBit {
    std::uint32_t Flag;
    std::uint16_t Bits;
};

// The order is the priority: when several access flags are given, the first one listed here wins.
constexpr std::array<TModeBit, 3> AccessModes{{{opRead, 0x00}, {opReadWrite, 0x02}, {opWrite, 0x01}}};
constexpr std::array<TModeBit, 4> SharingModes{
    {{shDenyNone, 0x40}, {shDenyWrite, 0x20}, {shDenyRead, 0x30}, {shDenyAll, 0x10}}};
constexpr std::uint16_t NotInherited = 0x80;

template <std::size_t N>
const TModeBit* FirstPresent(const std::array<TModeBit, N>& modes, std::uint32_t flags)
{
    for (const auto& mode : modes)
        if (flags & mode.Flag)
            return &mode;
    return nullptr;
}

bool Fail(std::uint16_t code)
{
    FileError = code;
    return false;
}

// Keeps the raw code beside the translated one, as several system codes can become the same
// feUnknown.
void RecordOsError(TSharedFile& file, std::uint32_t osError)
{
    file.LastOsError = osError;
    FileError = MapOsError(osError);
}

// The checks every operation on an open file begins with; answers false with FileError set.
bool UsableFile(const TSharedFile* file)
{
    if (!file)
        return Fail(feInvalidParameters);
    if (!file->IsOpen)
        return Fail(feNotOpen);
    return true;
}

// Settles the outcome of a read or write. A system error answers SharedFailure and leaves Position
// alone, even if some bytes were moved before it. A short transfer is not SharedFailure: Position
// advances, the smaller count is returned and FileError gets shortCode, so callers must compare
// the count with what they asked for.
std::uint32_t Transferred(TSharedFile& file, FileBackend::TTransfer transfer, std::uint32_t count,
                          std::uint16_t shortCode)
{
    if (transfer.OsError != 0) {
        RecordOsError(file, transfer.OsError);
        return SharedFailure;
    }
    file.Position += transfer.Count;
    if (transfer.Count < count)
        FileError = shortCode;
    return transfer.Count;
}

} // namespace

std::uint16_t OpenModeBits(std::uint32_t flags)
{
    const TModeBit* access = FirstPresent(AccessModes, flags);
    if (!access)
        return 0;
    const TModeBit* sharing = FirstPresent(SharingModes, flags);
    // For example opReadWrite with shDenyNone gives 0x02 | 0x40 | 0x80 = 0xC2. Without a sharing
    // flag those bits stay zero.
    return static_cast<std::uint16_t>(access->Bits | (sharing ? sharing->Bits : 0) | NotInherited);
}

bool SharedOpen(const std::string& name, std::uint32_t flags, TSharedFile* file)
{
    if (!file || name.empty() || name.size() > SharedNameLimit)
        return Fail(feInvalidParameters);
    const TModeBit* access = FirstPresent(AccessModes, flags);
    if (!access)
        return Fail(feInvalidParameters);
    file->Name = name;
    std::uint32_t osError = 0;
    // Only the chosen access flag goes to the backend; the sharing flags merely shape Mode.
    file->Handle = FileBackend::Open(name, access->Flag, osError);
    file->IsOpen = file->Handle >= 0;
    file->Position = 0;
    if (!file->IsOpen) {
        RecordOsError(*file, osError);
        return false;
    }
    file->LastOsError = 0;
    file->Mode = OpenModeBits(flags);
    return true;
}

bool SharedClose(TSharedFile* file)
{
    if (!UsableFile(file))
        return false;
    const std::uint32_t osError = FileBackend::Close(file->Handle);
    // A closed descriptor is gone even when the close reports an error (a network file
    // system may report a lost write only here), so the file is never left marked open.
    file->Handle = -1;
    file->IsOpen = false;
    file->LastOsError = 0;
    if (osError != 0) {
        RecordOsError(*file, osError);
        return false;
    }
    return true;
}

std::uint64_t SharedSeek(TSharedFile* file, std::int64_t offset, int origin)
{
    // Origin 0 counts from the start, 1 from Position and 2 from the end of the file.
    if (!file || origin < 0 || origin > 2) {
        FileError = feInvalidParameters;
        return SharedSeekFailure;
    }
    if (!UsableFile(file))
        return SharedSeekFailure;
    std::int64_t base = 0;
    if (origin == 1)
        base = static_cast<std::int64_t>(file->Position);
    if (origin == 2) {
        std::uint32_t osError = 0;
        base = static_cast<std::int64_t>(FileBackend::Size(file->Handle, osError));
        if (osError != 0) {
            RecordOsError(*file, osError);
            return SharedSeekFailure;
        }
    }
    // For a file of 100 bytes, offset -10 from the end gives 90, while -101 gives -1 and is
    // refused with Position unchanged. A target beyond the end is accepted.
    const std::int64_t target = base + offset;
    if (target < 0) {
        file->LastOsError = osNegativeSeek;
        FileError = MapOsError(osNegativeSeek);
        return SharedSeekFailure;
    }
    file->Position = static_cast<std::uint64_t>(target);
    return file->Position;
}

std::uint32_t SharedRead(TSharedFile* file, void* buffer, std::uint32_t count)
{
    // A null file is left to UsableFile, which reports the same code.
    if (file && !buffer) {
        FileError = feInvalidParameters;
        return SharedFailure;
    }
    if (!UsableFile(file))
        return SharedFailure;
    return Transferred(*file, FileBackend::Read(file->Handle, buffer, count, file->Position), count, feReadError);
}

std::uint32_t SharedWrite(TSharedFile* file, const void* buffer, std::uint32_t count)
{
    // Unlike a read, a write of zero bytes may come with a null buffer.
    if (file && !buffer && count > 0) {
        FileError = feInvalidParameters;
        return SharedFailure;
    }
    if (!UsableFile(file))
        return SharedFailure;
    return Transferred(*file, FileBackend::Write(file->Handle, buffer, count, file->Position), count, feWriteError);
}

namespace {

// Turns a backend's answer into success or failure, recording the code when it is not 0.
bool Answered(TSharedFile& file, std::uint32_t osError)
{
    if (osError != 0) {
        RecordOsError(file, osError);
        return false;
    }
    return true;
}

} // namespace

bool SharedAllocate(TSharedFile* file, std::uint64_t size)
{
    // The order matters: the handle is read only once UsableFile has accepted the pointer.
    return UsableFile(file) && Answered(*file, FileBackend::Allocate(file->Handle, size));
}

bool SharedTruncate(TSharedFile* file, std::uint64_t size)
{
    // Position is not adjusted, so after a cut it may lie beyond the new end.
    return UsableFile(file) && Answered(*file, FileBackend::Truncate(file->Handle, size));
}

bool SharedLockRange(TSharedFile* file, std::uint32_t offset, std::uint32_t length, std::chrono::milliseconds wait)
{
    if (!UsableFile(file))
        return false;
    return Answered(*file, FileBackend::LockRange(file->Handle, offset, length, wait));
}
