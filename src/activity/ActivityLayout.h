/*
 * Fixes the place of every named value in the database and wraps the header and the records in
 * types that read and write those values inside the raw bytes. HeaderField offsets count from the
 * start of the file, RecordField offsets from the start of a record, and the accessors pass them
 * to the helpers of LittleEndian.h. Only the small index entry is unpacked into numbers. The
 * static_asserts tie sizes and offsets together, so a number changed alone stops the build.
 */
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "LittleEndian.h"

// Layout of ACTMONDB.TB: a 1083-byte header, 256 index entries of 8 bytes and 256 task
// records of 1024 bytes. The mailer creates the file; readers and writers here keep to
// these positions byte for byte.

constexpr std::uint32_t ActivityTaskCount = 256;
constexpr std::uint32_t ActivityHeaderSize = 1083;
constexpr std::uint32_t ActivityIndexEntrySize = 8;
constexpr std::uint32_t ActivityRecordSize = 1024;
constexpr std::uint32_t ActivityIndexOffset = ActivityHeaderSize;
constexpr std::uint32_t ActivityIndexSize = ActivityTaskCount * ActivityIndexEntrySize;
// Records start at 1083 + 2048 = 3131; 256 of them at 1024 bytes add 262144 and end the file at
// 265275.
constexpr std::uint32_t ActivityDataOffset = ActivityIndexOffset + ActivityIndexSize;
constexpr std::uint32_t ActivityFileSize = ActivityDataOffset + ActivityTaskCount * ActivityRecordSize;

inline constexpr const char* ActivityDatabaseName = "ACTMONDB.TB";

// How long a writer waits for another writer of the same task to finish; readers keep an eye
// on a changed record for as long.
constexpr std::chrono::milliseconds TaskLockWait{5000};

constexpr std::uint32_t ActivityMagic = 0x3A4A5A6A;
constexpr std::uint32_t ActivityFingerprint = 0x3C4C5C6C;
constexpr std::size_t ActivitySignatureSize = 39;
// 35 characters, CR, LF, end-of-file mark; the array's closing NUL is the 39th byte.
inline constexpr char ActivitySignature[ActivitySignatureSize] = "Tollbrook Activity Monitor Database\r\n\x1a";

// Entry 5 lies at 1083 + 8 * 5 = 1123. The task is not checked, so callers keep it below
// ActivityTaskCount.
constexpr std::uint32_t IndexEntryOffset(std::uint32_t task)
{
    return ActivityIndexOffset + ActivityIndexEntrySize * task;
}

// Count and size are parameters so that the numbers of a header at hand can be used. Task 2 with
// 256 entries and 1024-byte records lies at 1083 + 2048 + 2048 = 5179.
constexpr std::uint32_t RecordOffset(std::uint32_t indexCount, std::uint32_t recordSize, std::uint32_t task)
{
    return ActivityHeaderSize + ActivityIndexEntrySize * indexCount + recordSize * task;
}

// State and Status bits.
constexpr std::uint32_t stActive = 0x00000001;
// Each constant is a single bit, so one word can carry several at once; test with &, not with ==.
constexpr std::uint32_t stFrozen = 0x00000002;
constexpr std::uint32_t stSession = 0x00000004;
constexpr std::uint32_t stTerminal = 0x00000008;
constexpr std::uint32_t stCalling = 0x00000010;
constexpr std::uint32_t stAnswering = 0x00000020;
constexpr std::uint32_t stRing = 0x00000040;
constexpr std::uint32_t stExitUserBreak = 0x00000080;
constexpr std::uint32_t stExitReceivedMail = 0x00000100;
constexpr std::uint32_t stExitInteractiveCaller = 0x00000200;
constexpr std::uint32_t stExitError = 0x00000400;
constexpr std::uint32_t stExitOther = 0x00000800;
constexpr std::uint32_t stProcessingMail = 0x00001000;
constexpr std::uint32_t stWaiting = 0x00002000;
constexpr std::uint32_t stProcessingHistory = 0x00004000;
constexpr std::uint32_t stProcessingQueue = 0x00008000;
constexpr std::uint32_t stUserInteraction = 0x00010000;
constexpr std::uint32_t stMailWaiting = 0x00020000;
constexpr std::uint32_t stFaxWaiting = 0x00040000;
constexpr std::uint32_t stUndialable = 0x00080000;
constexpr std::uint32_t stServer = 0x00100000;
constexpr std::uint32_t stExternalProgram = 0x40000000;
// This takes the top bit, so the word must stay unsigned; in a signed 32-bit number it would be
// the sign.
constexpr std::uint32_t stExternalText = 0x80000000;

// SessionFlags bits.
constexpr std::uint32_t sessOutbound = 0x00000008;
constexpr std::uint32_t sessFTS1 = 0x08000000;
constexpr std::uint32_t sessFTS6 = 0x10000000;
constexpr std::uint32_t sessEMSI = 0x20000000;
// The session flags are a set of their own and reuse values of the state bits: 0x40000000 is
// sessFax here but stExternalProgram in a state word. Test a word only against its own set.
constexpr std::uint32_t sessFax = 0x40000000;

namespace HeaderField {
constexpr std::size_t Signature = 0;
// The 39-byte signature puts this and the four numbers after it at odd offsets, so they are
// reached by byte address and not through a 32-bit pointer, which would be misaligned.
constexpr std::size_t Magic = 39;
constexpr std::size_t SlotCount = 43;
constexpr std::size_t IndexEntrySize = 47;
constexpr std::size_t IndexCount = 51;
constexpr std::size_t RecordSize = 55;
constexpr std::size_t Reserved = 59;
constexpr std::size_t ReservedSize = 1024;
}

namespace RecordField {
constexpr std::size_t Fingerprint = 0;
constexpr std::size_t UpdateTime = 4;
constexpr std::size_t State = 16;
// The code itself takes bytes 20 and 21. Bytes 8 to 15 and 24 to 27 have no name here, and no
// setter writes to them.
constexpr std::size_t ActivityCode = 20;
constexpr std::size_t ActivityText = 28;
// A room counts characters only. The length byte sits at the field's offset, here 28, and the
// characters follow from 29 to 283, which puts the next field at 284.
constexpr std::size_t ActivityTextRoom = 255;
constexpr std::size_t SessionFlags = 284;
constexpr std::size_t SessionStart = 288;
constexpr std::size_t FilesSent = 292;
constexpr std::size_t BytesSent = 296;
constexpr std::size_t FilesReceived = 300;
constexpr std::size_t BytesReceived = 304;
constexpr std::size_t RemoteSystem = 308;
constexpr std::size_t RemoteSystemRoom = 64;
constexpr std::size_t RemoteExtra = 373;
constexpr std::size_t RemoteExtraRoom = 40;
constexpr std::size_t RemoteAddress = 414;
constexpr std::size_t RemoteAddressRoom = 255;
constexpr std::size_t Unused = 670;
constexpr std::size_t UnusedSize = 334;
constexpr std::size_t ProgramName = 1004;
// This field has no length byte: the name starts right at 1004 and a zero byte ends it, so it must
// not go through the counted-text helpers.
constexpr std::size_t ProgramNameSize = 20;
}

// 59 + 1024 = 1083: the reserved area reaches exactly to the index.
static_assert(HeaderField::Reserved + HeaderField::ReservedSize == ActivityHeaderSize);
static_assert(ActivityDataOffset == 3131 && ActivityFileSize == 265275);
static_assert(RecordOffset(256, 1024, 255) + ActivityRecordSize == ActivityFileSize);
// The + 1 in these four checks is the length byte ahead of each text. Widening a room without
// moving the fields behind it fails here instead of letting one text run into the next.
static_assert(RecordField::ActivityText + RecordField::ActivityTextRoom + 1 == RecordField::SessionFlags);
static_assert(RecordField::RemoteSystem + RecordField::RemoteSystemRoom + 1 == RecordField::RemoteExtra);
static_assert(RecordField::RemoteExtra + RecordField::RemoteExtraRoom + 1 == RecordField::RemoteAddress);
static_assert(RecordField::RemoteAddress + RecordField::RemoteAddressRoom + 1 == RecordField::Unused);
static_assert(RecordField::Unused + RecordField::UnusedSize == RecordField::ProgramName);
static_assert(RecordField::ProgramName + RecordField::ProgramNameSize == ActivityRecordSize);

// Starts as all zeros, so a fresh header reports a record size of 0 and is not standard until
// Standard has filled one in.
struct TActivityHeader {
    std::array<std::uint8_t, ActivityHeaderSize> Bytes{};

    [[nodiscard]] bool SignatureMatches() const;
    [[nodiscard]] std::uint32_t Magic() const { return ReadU32(&Bytes[HeaderField::Magic]); }
    [[nodiscard]] std::uint32_t SlotCount() const { return ReadU32(&Bytes[HeaderField::SlotCount]); }
    [[nodiscard]] std::uint32_t IndexEntrySize() const { return ReadU32(&Bytes[HeaderField::IndexEntrySize]); }
    // TActivityDB::Open computes the start of the records from this number, not from the constant.
    [[nodiscard]] std::uint32_t IndexCount() const { return ReadU32(&Bytes[HeaderField::IndexCount]); }
    [[nodiscard]] std::uint32_t RecordSize() const { return ReadU32(&Bytes[HeaderField::RecordSize]); }

    // The full check a writer makes: the signature and all five numbers as the mailer writes them.
    [[nodiscard]] bool IsStandard() const;

    // The header the mailer writes into a new database; the reserved bytes are zero.
    static TActivityHeader Standard();
};

// Takes 8 bytes in the file, the counter first and the status at + 4. A moved counter tells a
// reader to fetch the record, while the status can be had without reading the record at all.
struct TActivityIndexEntry {
    std::uint32_t ChangeCounter = 0;
    std::uint32_t Status = 0;

    // Both conversions take a bare pointer and check no length: 8 bytes must be there.
    static TActivityIndexEntry Decode(const std::uint8_t* bytes);
    void Encode(std::uint8_t* bytes) const;
    bool operator==(const TActivityIndexEntry&) const = default;
};

// A task record kept as its file bytes, so that a writer preserves every byte it does not own.
struct TActivityRecord {
    // Zero bytes to begin with, so a new record's numbers are all 0.
    std::array<std::uint8_t, ActivityRecordSize> Bytes{};

    // Returned as stored; comparing it with ActivityFingerprint is left to the caller.
    [[nodiscard]] std::uint32_t Fingerprint() const { return U32(RecordField::Fingerprint); }
    [[nodiscard]] std::uint32_t UpdateTime() const { return U32(RecordField::UpdateTime); }
    [[nodiscard]] std::uint32_t State() const { return U32(RecordField::State); }
    [[nodiscard]] std::uint16_t ActivityCode() const { return ReadU16(&Bytes[RecordField::ActivityCode]); }
    [[nodiscard]] std::string ActivityText() const { return Text(RecordField::ActivityText, RecordField::ActivityTextRoom); }
    [[nodiscard]] std::uint32_t SessionFlags() const { return U32(RecordField::SessionFlags); }
    [[nodiscard]] std::uint32_t SessionStart() const { return U32(RecordField::SessionStart); }
    // The four transfer figures are signed 32-bit numbers, so the largest they can hold is
    // 2147483647.
    [[nodiscard]] std::int32_t FilesSent() const { return ReadI32(&Bytes[RecordField::FilesSent]); }
    [[nodiscard]] std::int32_t BytesSent() const { return ReadI32(&Bytes[RecordField::BytesSent]); }
    [[nodiscard]] std::int32_t FilesReceived() const { return ReadI32(&Bytes[RecordField::FilesReceived]); }
    [[nodiscard]] std::int32_t BytesReceived() const { return ReadI32(&Bytes[RecordField::BytesReceived]); }
    [[nodiscard]] std::string RemoteSystem() const { return Text(RecordField::RemoteSystem, RecordField::RemoteSystemRoom); }
    [[nodiscard]] std::string RemoteExtra() const { return Text(RecordField::RemoteExtra, RecordField::RemoteExtraRoom); }
    [[nodiscard]] std::string RemoteAddress() const { return Text(RecordField::RemoteAddress, RecordField::RemoteAddressRoom); }
    // The characters up to the first zero byte, or all 20.
    [[nodiscard]] std::string ProgramName() const;

    void SetFingerprint(std::uint32_t v) { SetU32(RecordField::Fingerprint, v); }
    void SetUpdateTime(std::uint32_t v) { SetU32(RecordField::UpdateTime, v); }
    void SetState(std::uint32_t v) { SetU32(RecordField::State, v); }
    // Writes two bytes only and leaves 22 and 23 as they were.
    void SetActivityCode(std::uint16_t v) { WriteU16(&Bytes[RecordField::ActivityCode], v); }
    // The updater stores a 32-bit value over the code and the word after it.
    void SetActivityCodeLong(std::uint32_t v) { SetU32(RecordField::ActivityCode, v); }
    void SetActivityText(const std::string& t) { SetText(RecordField::ActivityText, RecordField::ActivityTextRoom, t); }
    void SetSessionFlags(std::uint32_t v) { SetU32(RecordField::SessionFlags, v); }
    void SetSessionStart(std::uint32_t v) { SetU32(RecordField::SessionStart, v); }
    // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF.
    void SetFilesSent(std::int32_t v) { SetU32(RecordField::FilesSent, static_cast<std::uint32_t>(v)); }
    void SetBytesSent(std::int32_t v) { SetU32(RecordField::BytesSent, static_cast<std::uint32_t>(v)); }
    void SetFilesReceived(std::int32_t v) { SetU32(RecordField::FilesReceived, static_cast<std::uint32_t>(v)); }
    void SetBytesReceived(std::int32_t v) { SetU32(RecordField::BytesReceived, static_cast<std::uint32_t>(v)); }
    void SetRemoteSystem(const std::string& t) { SetText(RecordField::RemoteSystem, RecordField::RemoteSystemRoom, t); }
    void SetRemoteExtra(const std::string& t) { SetText(RecordField::RemoteExtra, RecordField::RemoteExtraRoom, t); }
    void SetRemoteAddress(const std::string& t) { SetText(RecordField::RemoteAddress, RecordField::RemoteAddressRoom, t); }
    // At most 19 characters are kept, so the field always ends in a zero byte.
    void SetProgramName(const std::string& name);

    // Compares all 1024 bytes, the unused ones too, so the re-read in TActivityDB takes any
    // differing byte for a change.
    bool operator==(const TActivityRecord&) const = default;

private:
    // The offset is not checked against the array, so pass RecordField constants only.
    [[nodiscard]] std::uint32_t U32(std::size_t at) const { return ReadU32(&Bytes[at]); }
    void SetU32(std::size_t at, std::uint32_t v) { WriteU32(&Bytes[at], v); }
    // Pass the room that belongs to the same field: the helper is told nothing else about where
    // the field ends.
    [[nodiscard]] std::string Text(std::size_t at, std::size_t room) const { return ReadCountedText(&Bytes[at], room); }
    void SetText(std::size_t at, std::size_t room, const std::string& t) { WriteCountedText(&Bytes[at], room, t); }
};

// Both types must consist of their bytes alone; a further data member would make them larger than
// their block in the file and fail here.
static_assert(sizeof(TActivityHeader) == ActivityHeaderSize);
static_assert(sizeof(TActivityRecord) == ActivityRecordSize);
