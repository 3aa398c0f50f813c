/*
 * Keeps the history rows of two directions and lays rows out as aligned text. The constructor
 * fixes the task and file of both; Look refreshes the one being shown, and the accessors hand out
 * what that direction last kept. Stamp, heading and rows are held per direction, so switching back
 * shows the old rows until the next Look, while one read buffer serves both.
 */
#include "HistoryView.h"

#include <algorithm>

#include "RowTexts.h"
#include "common/MonitorTypes.h"
#include "history/HistoryRecord.h"
#include "history/HistoryRowTexts.h"

namespace {

bool IsRightAligned(std::size_t column)
{
    return column == HistoryColumn::Task || column == HistoryColumn::Online || column == HistoryColumn::Sent ||
           column == HistoryColumn::Rcvd || column == HistoryColumn::Cost;
}

std::string Cell(const std::string& text, std::size_t column, std::size_t width)
{
    // The subtraction is unsigned, so width must not be below the text's own; HistoryLines ensures
    // this by measuring the cells first.
    if (IsRightAligned(column))
        return std::string(width - TextWidth(text), ' ') + text;
    return FitText(text, width);
}

} // namespace

THistoryView::THistoryView(const std::string& historyFolder, const TDateTimeFormatter& formatter)
    : Formatter(formatter)
{
    Directions[0].Task = InboundHistoryTask;
    Directions[0].File = historyFolder + InboundHistoryName;
    Directions[1].Task = OutboundHistoryTask;
    Directions[1].File = historyFolder + OutboundHistoryName;
}

void THistoryView::Look()
{
    TDirection& shown = Directions[Current];
    // A failed open is final for this direction, while the other is still read.
    if (shown.OpenFailed)
        return;
    THistoryLook look = ReadHistoryFile(shown.File, shown.Stamp, *Buffer, Formatter);
    if (look.Outcome == THistoryOutcome::Unchanged)
        return;
    shown.Stamp = look.Stamp;
    shown.OpenFailed = look.Outcome == THistoryOutcome::OpenFailed;
    if (look.Outcome != THistoryOutcome::Read)
        return;
    shown.Heading = std::move(look.Heading);
    // A read without rows leaves the earlier rows standing under the new heading.
    if (!look.Rows.empty())
        shown.Rows = std::move(look.Rows);
}

std::string THistoryView::Caption() const
{
    return HistoryCaption(Shown().Task, Shown().OpenFailed ? "Disabled!" : Shown().File);
}

std::vector<std::string> HistoryLines(const std::vector<THistoryRow>& rows)
{
    std::array<std::size_t, HistoryColumn::Count> widths{};
    for (std::size_t c = 0; c < HistoryColumn::Count; ++c) {
        widths[c] = TextWidth(HistoryColumnTitles[c]);
        for (const THistoryRow& row : rows)
            widths[c] = std::max(widths[c], TextWidth(row[c]));
    }
    const auto line = [&widths](const auto& cellText) {
        std::string text;
        for (std::size_t c = 0; c < HistoryColumn::Count; ++c)
            text += (c > 0 ? " " : "") + Cell(cellText(c), c, widths[c]);
        // On an all-blank line the search gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased.
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    std::vector<std::string> lines{line([](std::size_t c) { return std::string(HistoryColumnTitles[c]); })};
    for (const THistoryRow& row : rows)
        lines.push_back(line([&row](std::size_t c) { return row[c]; }));
    return lines;
}
