#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "history/HistoryRecord.h"

// One mail session as the mailer records it; tests change the fields they look at.
struct THistoryEntry {
    TDateTime End{2024, 5, 6, 7, 8, 9};
    std::uint16_t Zone = 2;
    std::uint16_t Net = 280;
    std::uint16_t Node = 1;
    std::uint16_t Point = 0;
    std::string SystemName = "Hub";
    std::string Location = "Zurich";
    std::uint8_t Task = 1;
    std::uint16_t OnlineSeconds = 65;
    std::int32_t BytesReceived = 0;
    std::int32_t BytesSent = 0;
    std::uint16_t Cost = 0;
};

[[nodiscard]] THistoryRecord EncodeHistoryEntry(const THistoryEntry& entry);

// A history file as the mailer writes it: the header record, then the entries in file order.
void WriteHistoryFile(const std::filesystem::path& file, const THistoryEntry& header,
                      const std::vector<THistoryEntry>& entries);
