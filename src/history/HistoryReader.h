#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HistoryRecord.h"
#include "HistoryRowTexts.h"
#include "monitors/DateTimeFormatter.h"

// A file's last-modification time, as finely as the file system keeps it.
struct TFileStamp {
    std::int64_t Seconds = 0;
    std::int64_t Nanoseconds = 0;

    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the ordinary file under `path`; nothing when there is none (no such path,
// a folder, a device). One status look-up, the file is not opened.
[[nodiscard]] std::optional<TFileStamp> RegularFileStamp(const std::string& path);

constexpr std::uint32_t HistoryReadLimit = 100;

// Where one look places the newest entries; a monitor keeps one for its whole life.
using THistoryBuffer = std::array<THistoryRecord, HistoryReadLimit>;

enum class THistoryOutcome {
    // No such file, or its stamp is the remembered one.
    Unchanged,
    OpenFailed,
    Read,
};

struct THistoryLook {
    THistoryOutcome Outcome = THistoryOutcome::Unchanged;
    // OpenFailed and Read: the stamp to remember from now on.
    TFileStamp Stamp;
    // Read only.
    std::string Heading;
    // Read only: the newest entries, oldest first. Empty when the file's size shows no
    // complete entry or the entries could not be read; the caller then keeps what it shows.
    std::vector<THistoryRow> Rows;
};

// One look at a history file. The file is opened only when its stamp differs from
// `remembered` (nothing: read in any case), and then read in two pieces, the header and
// at most the newest HistoryReadLimit entries, whatever the file's length.
[[nodiscard]] THistoryLook ReadHistoryFile(const std::string& path, const std::optional<TFileStamp>& remembered,
                                           THistoryBuffer& buffer, const TDateTimeFormatter& formatter);
