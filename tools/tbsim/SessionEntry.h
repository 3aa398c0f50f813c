#pragma once

#include <cstdint>
#include <string>

#include "history/HistoryRecord.h"

// What the history file keeps of a finished session.
struct TFinishedSession {
    std::uint32_t Start = 0;
    std::uint32_t End = 0;
    bool Outbound = false;
    std::uint8_t Task = 0;
    std::string SystemName;
    std::string Location;
    std::uint16_t Zone = 0;
    std::uint16_t Net = 0;
    std::uint16_t Node = 0;
    std::uint16_t Point = 0;
    std::int32_t BytesSent = 0;
    std::int32_t BytesReceived = 0;
};

// The session's history entry; outbound calls cost by the started minute.
[[nodiscard]] THistoryRecord SessionEntry(const TFinishedSession& session);
