/*
 * Builds the texts for the task table and the header line. RowCellText turns a row and its record
 * into one cell, and both PlainTable and PlainRow are made from its results. Padding and column
 * widths are counted in UTF-8 characters through TextWidth, not in bytes. Nothing is remembered
 * between calls: the current time comes in as an argument, and the difference to the row's start
 * gives the time in state.
 */
#include "RowTexts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/Text.h"

namespace {

// PlainTable and PlainRow print in this order, so moving an entry here moves its column in both.
constexpr std::array<TRowColumn, 7> AllColumns{TRowColumn::Task, TRowColumn::State,   TRowColumn::Time,
                                               TRowColumn::Sent, TRowColumn::Rcvd,    TRowColumn::Program,
                                               TRowColumn::Detail};
constexpr std::size_t ColumnGap = 1;
constexpr std::size_t PlainGap = 2;
// The widest state texts ("EMSI Session (Outbound)", "Processing static queue (STQ)")
// and program names (19 characters) fit.
constexpr std::size_t StateWidth = 29;
constexpr std::size_t NarrowStateWidth = 24;
constexpr std::size_t ProgramWidth = 19;
constexpr std::size_t TimeWidth = 8;
constexpr std::size_t TransferWidth = 12;
constexpr std::size_t MinDetailWidth = 10;

bool IsContinuation(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx. An e with acute accent is C3 A9: A9 masked
    // with C0 gives 80, so only C3 counts as a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string RightAligned(const std::string& text, std::size_t width)
{
    // Text that is already too wide is returned whole; the test also keeps the unsigned
    // subtraction from wrapping.
    return TextWidth(text) >= width ? text : std::string(width - TextWidth(text), ' ') + text;
}

void TrimRight(std::string& line)
{
    line.erase(line.find_last_not_of(' ') + 1);
}

} // namespace

std::string RowColumnTitle(TRowColumn column)
{
    switch (column) {
    case TRowColumn::Task: return "Tsk";
    case TRowColumn::State: return "State";
    case TRowColumn::Time: return RightAligned("Time", TimeWidth);
    case TRowColumn::Sent: return RightAligned("Sent", TransferWidth);
    case TRowColumn::Rcvd: return RightAligned("Rcvd", TransferWidth);
    case TRowColumn::Program: return "Program";
    case TRowColumn::Detail: break;
    }
    return "Detail";
}

std::string RowCellText(const TTaskRow& row, const TActivityRecord& record, TRowColumn column, std::int64_t now)
{
    switch (column) {
    case TRowColumn::Task: return RightAligned(std::to_string(row.Task), 3);
    case TRowColumn::State: return row.State;
    // Both moments are in seconds, so the difference goes straight to ElapsedText.
    case TRowColumn::Time: return RightAligned(ElapsedText(now - row.Since.Seconds), TimeWidth);
    case TRowColumn::Sent: return TransferText(record, true);
    case TRowColumn::Rcvd: return TransferText(record, false);
    case TRowColumn::Program: return row.Program;
    case TRowColumn::Detail: break;
    }
    return row.Detail;
}

std::string ElapsedText(std::int64_t seconds)
{
    // A clock set back would give a negative span, which shows as "0:00". Otherwise 65 gives
    // "1:05" and 3725 gives "1:02:05".
    seconds = std::max<std::int64_t>(seconds, 0);
    const long long hours = seconds / 3600;
    const int minutes = static_cast<int>(seconds % 3600 / 60);
    const int secs = static_cast<int>(seconds % 60);
    char text[32];
    if (hours == 0)
        std::snprintf(text, sizeof text, "%d:%02d", minutes, secs);
    else
        std::snprintf(text, sizeof text, "%lld:%02d:%02d", hours, minutes, secs);
    return text;
}

std::string TransferText(const TActivityRecord& record, bool sent)
{
    // The blank text says that there is no session; a session without traffic still shows its zero
    // counts.
    if ((record.State() & stSession) == 0)
        return {};
    const std::int32_t files = sent ? record.FilesSent() : record.FilesReceived();
    const std::int32_t bytes = sent ? record.BytesSent() : record.BytesReceived();
    return RightAligned(std::to_string(files) + "/" + FormatKilobytes(bytes), TransferWidth);
}

std::vector<TColumnWidth> ScreenColumns(std::size_t width)
{
    // At width 80 the three fixed columns take 3 + 24 + 8 and three gaps, 38 in all, which leaves
    // 42 for the detail. At 100 the wider state and the two transfer columns bring this to 69 and
    // leave 31; at 140 the program column makes it 89 and leaves 51.
    std::vector<TColumnWidth> columns{{TRowColumn::Task, 3},
                                      {TRowColumn::State, width >= 100 ? StateWidth : NarrowStateWidth},
                                      {TRowColumn::Time, TimeWidth}};
    // The columns are captured by reference, so the sum includes those added after this point. One
    // gap is counted after each column, which already covers the one before the detail.
    const auto used = [&columns] {
        std::size_t sum = 0;
        for (const TColumnWidth& c : columns)
            sum += c.Width + ColumnGap;
        return sum;
    };
    if (width >= 100) {
        columns.push_back({TRowColumn::Sent, TransferWidth});
        columns.push_back({TRowColumn::Rcvd, TransferWidth});
    }
    if (width >= 140)
        columns.push_back({TRowColumn::Program, ProgramWidth});
    // The detail is added last because its width is what the others leave. It keeps at least 10,
    // so on a screen 30 wide the columns add up to 48 and run past the edge.
    columns.push_back({TRowColumn::Detail, std::max(MinDetailWidth, width > used() ? width - used() : 0)});
    return columns;
}

std::size_t TextWidth(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

std::string FitText(std::string_view text, std::size_t width)
{
    std::string fitted = Utf8Prefix(text, width);
    // The blanks are counted after the cut and in characters, so multi-byte text fills the column
    // too. The prefix must not be wider than width, or the unsigned difference would wrap.
    fitted.append(width - TextWidth(fitted), ' ');
    return fitted;
}

std::string PlainTable(const TTaskTable& table, const std::vector<std::uint16_t>& tasks, std::int64_t now)
{
    std::vector<std::array<std::string, AllColumns.size()>> lines(tasks.size() + 1);
    std::array<std::size_t, AllColumns.size()> widths{};
    for (std::size_t c = 0; c < AllColumns.size(); ++c) {
        lines[0][c] = RowColumnTitle(AllColumns[c]);
        for (std::size_t r = 0; r < tasks.size(); ++r)
            lines[r + 1][c] = RowCellText(table.Row(tasks[r]), table.Record(tasks[r]), AllColumns[c], now);
        // The titles are measured with the cells, so a table without tasks still gets columns wide
        // enough for its title line.
        for (const auto& line : lines)
            widths[c] = std::max(widths[c], TextWidth(line[c]));
    }
    std::string text;
    for (const auto& cells : lines) {
        std::string line;
        for (std::size_t c = 0; c < cells.size(); ++c)
            line += FitText(cells[c], widths[c] + PlainGap);
        TrimRight(line);
        text += line + "\n";
    }
    return text;
}

std::string PlainRow(const TTaskTable& table, std::uint16_t task, std::int64_t now)
{
    std::string line;
    for (const TRowColumn column : AllColumns) {
        const std::string cell = RowCellText(table.Row(task), table.Record(task), column, now);
        // Empty cells are skipped together with their gap, so a column's place varies from row to
        // row, unlike in PlainTable.
        if (!cell.empty())
            line += (line.empty() ? "" : std::string(PlainGap, ' ')) + cell;
    }
    return line;
}

std::string HeaderLine(std::size_t width, const std::string& fileName, const std::string& time,
                       const TIndicatorFlags& indicators, const TFamilyCounts& counts)
{
    // Each indicator keeps its place when it is dark, as the status bar's panels do.
    const std::string right = "  " + time + "  " + (indicators.MailWaiting() ? "Mail" : "    ") + " " +
                              (indicators.FaxWaiting() ? "Fax" : "   ") + " " +
                              (indicators.Undialable() ? "UnDial" : "      ") + "  " +
                              std::to_string(counts.Waiting) + " waiting  " + std::to_string(counts.Session) +
                              " in session  " + std::to_string(counts.Busy) + " busy";
    // The part on the right is served first, and the file name gets only the rest, possibly
    // nothing.
    const std::size_t room = width > TextWidth(right) ? width - TextWidth(right) : 0;
    std::string file = fileName;
    if (TextWidth(file) > room) {
        // One more character than the excess goes, to make room for the "<" mark. A plain ASCII
        // name of 20 characters in a room of 15 loses 6, and the mark plus the remaining 14 fill
        // it exactly.
        const std::size_t cut = TextWidth(file) - room + 1;
        file = room == 0 ? "" : "<" + std::string(file.substr(std::min(cut, file.size())));
    }
    // Pads a short line, and cuts the counts at the right end when even they do not fit.
    return FitText(file + right, width);
}
