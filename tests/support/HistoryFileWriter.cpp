/*
 * Turns plain entries into the bytes of a history file. Each entry becomes one record, its fields
 * written at the offsets HistoryField gives, and the file is the header's record followed by the
 * others without a gap.
 */
#include "support/HistoryFileWriter.h"

#include "support/TempDir.h"

THistoryRecord EncodeHistoryEntry(const THistoryEntry& entry)
{
    THistoryRecord record;
    // Takes an int so that date parts and counters go through one helper; only the low 16 bits are
    // kept, so 65536 would be stored as 0.
    auto u16 = [&record](std::size_t offset, int value) {
        WriteU16(&record.Bytes[offset], static_cast<std::uint16_t>(value));
    };
    u16(HistoryField::Year, entry.End.Year);
    u16(HistoryField::Month, entry.End.Month);
    u16(HistoryField::Day, entry.End.Day);
    u16(HistoryField::Hour, entry.End.Hour);
    u16(HistoryField::Minute, entry.End.Minute);
    u16(HistoryField::Second, entry.End.Second);
    u16(HistoryField::Zone, entry.Zone);
    u16(HistoryField::Net, entry.Net);
    u16(HistoryField::Node, entry.Node);
    u16(HistoryField::Point, entry.Point);
    WriteCountedText(&record.Bytes[HistoryField::SystemName], HistoryField::SystemNameRoom, entry.SystemName);
    WriteCountedText(&record.Bytes[HistoryField::Location], HistoryField::LocationRoom, entry.Location);
    record.Bytes[HistoryField::Task] = entry.Task;
    u16(HistoryField::OnlineSeconds, entry.OnlineSeconds);
    WriteU32(&record.Bytes[HistoryField::BytesReceived], static_cast<std::uint32_t>(entry.BytesReceived));
    WriteU32(&record.Bytes[HistoryField::BytesSent], static_cast<std::uint32_t>(entry.BytesSent));
    u16(HistoryField::Cost, entry.Cost);
    return record;
}

void WriteHistoryFile(const std::filesystem::path& file, const THistoryEntry& header,
                      const std::vector<THistoryEntry>& entries)
{
    // The whole file is put together in memory and written in one call; without entries it holds
    // just the header record.
    std::vector<std::uint8_t> bytes;
    auto append = [&bytes](const THistoryRecord& record) { bytes.insert(bytes.end(), record.Bytes.begin(), record.Bytes.end()); };
    append(EncodeHistoryEntry(header));
    for (const THistoryEntry& entry : entries)
        append(EncodeHistoryEntry(entry));
    WriteBytes(file, bytes);
}
