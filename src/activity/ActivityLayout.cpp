/*
 * Checks and builds the database header, and converts index entries and program names between file
 * bytes and values. IsStandard and Standard use the same five numbers and signature, so a field
 * added to one belongs in the other as well.
 */
#include "ActivityLayout.h"

#include <algorithm>
#include <cstring>

bool TActivityHeader::SignatureMatches() const
{
    // All 39 bytes are compared, the closing NUL included.
    return std::memcmp(&Bytes[HeaderField::Signature], ActivitySignature, ActivitySignatureSize) == 0;
}

bool TActivityHeader::IsStandard() const
{
    return SignatureMatches() && Magic() == ActivityMagic && SlotCount() == ActivityTaskCount &&
           IndexEntrySize() == ActivityIndexEntrySize && IndexCount() == ActivityTaskCount &&
           RecordSize() == ActivityRecordSize;
}

TActivityHeader TActivityHeader::Standard()
{
    // The bytes start out zero, which leaves the reserved area from offset 59 zero without a
    // further step.
    TActivityHeader header;
    std::memcpy(&header.Bytes[HeaderField::Signature], ActivitySignature, ActivitySignatureSize);
    WriteU32(&header.Bytes[HeaderField::Magic], ActivityMagic);
    WriteU32(&header.Bytes[HeaderField::SlotCount], ActivityTaskCount);
    WriteU32(&header.Bytes[HeaderField::IndexEntrySize], ActivityIndexEntrySize);
    WriteU32(&header.Bytes[HeaderField::IndexCount], ActivityTaskCount);
    WriteU32(&header.Bytes[HeaderField::RecordSize], ActivityRecordSize);
    return header;
}

TActivityIndexEntry TActivityIndexEntry::Decode(const std::uint8_t* bytes)
{
    return {ReadU32(bytes), ReadU32(bytes + 4)};
}

void TActivityIndexEntry::Encode(std::uint8_t* bytes) const
{
    WriteU32(bytes, ChangeCounter);
    WriteU32(bytes + 4, Status);
}

std::string TActivityRecord::ProgramName() const
{
    const auto* first = &Bytes[RecordField::ProgramName];
    const auto* last = first + RecordField::ProgramNameSize;
    // With no zero byte in the field, find returns its end and all 20 characters are taken.
    return std::string(reinterpret_cast<const char*>(first),
                       reinterpret_cast<const char*>(std::find(first, last, 0)));
}

void TActivityRecord::SetProgramName(const std::string& name)
{
    auto* field = &Bytes[RecordField::ProgramName];
    const std::size_t length = std::min(name.size(), RecordField::ProgramNameSize - 1);
    // Clearing first removes the tail of a longer earlier name; a 25-character name is cut to 19.
    std::memset(field, 0, RecordField::ProgramNameSize);
    std::memcpy(field, name.data(), length);
}
