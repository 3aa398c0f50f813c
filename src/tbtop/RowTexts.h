#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TaskTable.h"

// The columns of the task table, in their order on the screen and in --once.
enum class TRowColumn { Task, State, Time, Sent, Rcvd, Program, Detail };

struct TColumnWidth {
    TRowColumn Column = TRowColumn::Task;
    std::size_t Width = 0;
};

// The numeric columns' titles stand over the right end of their cells.
[[nodiscard]] std::string RowColumnTitle(TRowColumn column);
// The text of one cell; the time in state counts up to `now`.
[[nodiscard]] std::string RowCellText(const TTaskRow& row, const TActivityRecord& record, TRowColumn column,
                                      std::int64_t now);

// "n:ss" below an hour, then "h:nn:ss" however many hours.
[[nodiscard]] std::string ElapsedText(std::int64_t seconds);
// Files and rounded kilobytes, "3/120 Kb"; empty outside a session.
[[nodiscard]] std::string TransferText(const TActivityRecord& record, bool sent);

// Which columns fit a screen `width` characters wide and how wide each is: the detail
// line takes what the others leave, the transfer and program columns come in on wider screens.
[[nodiscard]] std::vector<TColumnWidth> ScreenColumns(std::size_t width);

// Characters in a UTF-8 text, every one a column wide (all that code page 437 gives is).
[[nodiscard]] std::size_t TextWidth(std::string_view text);
// Cut or padded with blanks to exactly `width` characters.
[[nodiscard]] std::string FitText(std::string_view text, std::size_t width);

// The table as plain text for --once: a title line, then one line per row, each column as
// wide as its widest cell, trailing blanks removed.
[[nodiscard]] std::string PlainTable(const TTaskTable& table, const std::vector<std::uint16_t>& tasks,
                                     std::int64_t now);
// One row as plain text, the columns separated by two blanks, for --follow without --json.
[[nodiscard]] std::string PlainRow(const TTaskTable& table, std::uint16_t task, std::int64_t now);

// The first screen line, `width` characters: the database file (cut at its front when the
// line is short), the time, the three indicators where the main window shows them, and the
// counts of tasks waiting, in session and busy.
[[nodiscard]] std::string HeaderLine(std::size_t width, const std::string& fileName, const std::string& time,
                                     const TIndicatorFlags& indicators, const TFamilyCounts& counts);
