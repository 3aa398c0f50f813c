#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "activity/LittleEndian.h"
#include "common/DateTime.h"

// A mail history file is a header record followed by one entry record per finished mail
// session, oldest first, all of the same 102 bytes. The header uses the entry's date, time
// and task fields for the moment the file was created or packed.

constexpr std::uint32_t HistoryRecordSize = 102;

// The mailer's default names of its two history files.
inline constexpr const char* InboundHistoryName = "INBOUND.HIS";
inline constexpr const char* OutboundHistoryName = "OUTBOUND.HIS";

namespace HistoryField {
constexpr std::size_t Year = 0;
constexpr std::size_t Month = 2;
constexpr std::size_t Day = 4;
constexpr std::size_t Hour = 6;
constexpr std::size_t Minute = 8;
constexpr std::size_t Second = 10;
constexpr std::size_t Zone = 12;
constexpr std::size_t Net = 14;
constexpr std::size_t Node = 16;
constexpr std::size_t Point = 18;
constexpr std::size_t SystemName = 20;
constexpr std::size_t SystemNameRoom = 30;
constexpr std::size_t Location = 51;
constexpr std::size_t LocationRoom = 37;
constexpr std::size_t Task = 89;
constexpr std::size_t OnlineSeconds = 90;
constexpr std::size_t BytesReceived = 92;
constexpr std::size_t BytesSent = 96;
constexpr std::size_t Cost = 100;
}

static_assert(HistoryField::SystemName + HistoryField::SystemNameRoom + 1 == HistoryField::Location);
static_assert(HistoryField::Location + HistoryField::LocationRoom + 1 == HistoryField::Task);
static_assert(HistoryField::Cost + 2 == HistoryRecordSize);

// One record kept as its file bytes; a buffer of them is read from the file in one piece.
struct THistoryRecord {
    std::array<std::uint8_t, HistoryRecordSize> Bytes{};

    [[nodiscard]] std::uint16_t Year() const { return U16(HistoryField::Year); }
    [[nodiscard]] std::uint16_t Month() const { return U16(HistoryField::Month); }
    [[nodiscard]] std::uint16_t Day() const { return U16(HistoryField::Day); }
    [[nodiscard]] std::uint16_t Hour() const { return U16(HistoryField::Hour); }
    [[nodiscard]] std::uint16_t Minute() const { return U16(HistoryField::Minute); }
    [[nodiscard]] std::uint16_t Second() const { return U16(HistoryField::Second); }
    [[nodiscard]] std::uint16_t Zone() const { return U16(HistoryField::Zone); }
    [[nodiscard]] std::uint16_t Net() const { return U16(HistoryField::Net); }
    [[nodiscard]] std::uint16_t Node() const { return U16(HistoryField::Node); }
    [[nodiscard]] std::uint16_t Point() const { return U16(HistoryField::Point); }
    // Both texts are still in the OEM character set.
    [[nodiscard]] std::string SystemName() const
    {
        return ReadCountedText(&Bytes[HistoryField::SystemName], HistoryField::SystemNameRoom);
    }
    [[nodiscard]] std::string Location() const
    {
        return ReadCountedText(&Bytes[HistoryField::Location], HistoryField::LocationRoom);
    }
    [[nodiscard]] std::uint8_t Task() const { return Bytes[HistoryField::Task]; }
    [[nodiscard]] std::uint16_t OnlineSeconds() const { return U16(HistoryField::OnlineSeconds); }
    [[nodiscard]] std::int32_t BytesReceived() const { return ReadI32(&Bytes[HistoryField::BytesReceived]); }
    [[nodiscard]] std::int32_t BytesSent() const { return ReadI32(&Bytes[HistoryField::BytesSent]); }
    [[nodiscard]] std::uint16_t Cost() const { return U16(HistoryField::Cost); }

    // The moment the session ended (for the header: the file was created or packed), or
    // nothing when a field lies outside the calendar or the clock.
    [[nodiscard]] std::optional<TDateTime> EndTime() const;

    // Each number is stored as the 16 bits its field holds.
    void SetEndTime(const TDateTime& at);
    void SetAddress(std::uint16_t zone, std::uint16_t net, std::uint16_t node, std::uint16_t point);
    // Texts in the OEM character set, cut to the field's room.
    void SetSystemName(const std::string& name)
    {
        WriteCountedText(&Bytes[HistoryField::SystemName], HistoryField::SystemNameRoom, name);
    }
    void SetLocation(const std::string& location)
    {
        WriteCountedText(&Bytes[HistoryField::Location], HistoryField::LocationRoom, location);
    }
    void SetTask(std::uint8_t task) { Bytes[HistoryField::Task] = task; }
    void SetOnlineSeconds(std::uint16_t seconds) { SetU16(HistoryField::OnlineSeconds, seconds); }
    void SetBytesReceived(std::int32_t bytes) { SetI32(HistoryField::BytesReceived, bytes); }
    void SetBytesSent(std::int32_t bytes) { SetI32(HistoryField::BytesSent, bytes); }
    void SetCost(std::uint16_t cost) { SetU16(HistoryField::Cost, cost); }

    // The first record of a file: when it was created or packed, and by which task.
    [[nodiscard]] static THistoryRecord Header(const TDateTime& at, std::uint8_t task);

private:
    [[nodiscard]] std::uint16_t U16(std::size_t offset) const { return ReadU16(&Bytes[offset]); }
    void SetU16(std::size_t offset, std::uint16_t v) { WriteU16(&Bytes[offset], v); }
    void SetI32(std::size_t offset, std::int32_t v) { WriteU32(&Bytes[offset], static_cast<std::uint32_t>(v)); }
};

static_assert(sizeof(THistoryRecord) == HistoryRecordSize);
