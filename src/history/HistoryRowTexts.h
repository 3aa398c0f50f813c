#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "HistoryRecord.h"
#include "monitors/DateTimeFormatter.h"

// The grid columns of a history monitor, in their order.
namespace HistoryColumn {
constexpr std::size_t End = 0;
constexpr std::size_t Task = 1;
constexpr std::size_t System = 2;
constexpr std::size_t Address = 3;
constexpr std::size_t Online = 4;
constexpr std::size_t Sent = 5;
constexpr std::size_t Rcvd = 6;
constexpr std::size_t Cost = 7;
constexpr std::size_t Location = 8;
constexpr std::size_t Count = 9;
}

using THistoryRow = std::array<std::string, HistoryColumn::Count>;

inline constexpr const char* NoHistoryInfoText = "Unable to retrieve history file information";

// The user's short date, " at ", the user's short time.
[[nodiscard]] std::string HistoryMomentText(const TDateTime& at, const TDateTimeFormatter& formatter);
// "h:nn:ss" from one hour on, "n:ss" below.
[[nodiscard]] std::string OnlineText(std::uint16_t seconds);
// The texts of one entry's grid row; an empty text leaves its cell empty.
[[nodiscard]] THistoryRow HistoryRowTexts(const THistoryRecord& entry, const TDateTimeFormatter& formatter);
// The line above the grid, made from the file's header record.
[[nodiscard]] std::string HistoryHeadingText(const THistoryRecord& header, const TDateTimeFormatter& formatter);

// "Inbound" for the inbound history task; every other number is shown as outbound.
[[nodiscard]] std::string HistoryDirectionWord(std::int16_t task);
// The direction word in brackets, " Mail History * " and the text.
[[nodiscard]] std::string HistoryCaption(std::int16_t task, const std::string& text);
