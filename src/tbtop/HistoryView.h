#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "history/HistoryReader.h"
#include "history/HistoryRowTexts.h"

// The newest entries of INBOUND.HIS and OUTBOUND.HIS in the history folder, one direction
// shown at a time, each read again only when its file's stamp changed, as a history
// monitor does.
class THistoryView {
public:
    THistoryView(const std::string& historyFolder, const TDateTimeFormatter& formatter);

    // One look at the shown direction's file.
    void Look();
    void SwitchDirection() { Current = 1 - Current; }

    // "[Inbound] Mail History * <file>", or "... * Disabled!" once the file failed to open.
    [[nodiscard]] std::string Caption() const;
    [[nodiscard]] const std::string& Heading() const { return Shown().Heading; }
    // Oldest first, as the grid shows them.
    [[nodiscard]] const std::vector<THistoryRow>& Rows() const { return Shown().Rows; }

private:
    struct TDirection {
        std::int16_t Task = 0;
        std::string File;
        std::optional<TFileStamp> Stamp;
        std::string Heading;
        std::vector<THistoryRow> Rows;
        bool OpenFailed = false;
    };
    [[nodiscard]] const TDirection& Shown() const { return Directions[Current]; }

    const TDateTimeFormatter& Formatter;
    std::array<TDirection, 2> Directions;
    int Current = 0;
    std::unique_ptr<THistoryBuffer> Buffer = std::make_unique<THistoryBuffer>();
};

// The title line and one line per row, each column as wide as its widest text; the
// numeric columns right-aligned, as the grid draws them.
[[nodiscard]] std::vector<std::string> HistoryLines(const std::vector<THistoryRow>& rows);
