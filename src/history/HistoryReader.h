#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HistoryRecord.h"
#include "HistoryRowTexts.h"
#include "activity/TaskFetch.h"
#include "common/DateTime.h"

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

// What one look found in the file, before any text is made of it, so that a look can run on
// one thread and its texts be made with another thread's formatter.
struct THistoryFileRead {
    THistoryOutcome Outcome = THistoryOutcome::Unchanged;
    // OpenFailed and Read: the stamp to remember from now on.
    TFileStamp Stamp;
    // Read only: the header, when it arrived in full.
    std::optional<THistoryRecord> Header;
    // Read only: the number of newest entries now at the front of the buffer, oldest first.
    std::uint32_t Count = 0;
};

[[nodiscard]] THistoryFileRead ReadHistoryRecords(const std::string& path, const std::optional<TFileStamp>& remembered,
                                                  THistoryBuffer& buffer);
// The heading and rows of a look whose entries are `entries` (read.Count of them).
[[nodiscard]] THistoryLook HistoryLookTexts(const THistoryFileRead& read, const THistoryRecord* entries,
                                            const TDateTimeFormatter& formatter);

// One history monitor's look at its file, asked for on one thread and made on another.
struct THistoryWanted {
    TMonitorKey Monitor = 0;
    std::string Path;
    std::optional<TFileStamp> Remembered;
};

struct THistoryFound {
    TMonitorKey Monitor = 0;
    std::string Path;
    THistoryFileRead Read;
    // Read.Count entries, oldest first.
    std::vector<THistoryRecord> Entries;
};

// One look at a history file. The file is opened only when its stamp differs from
// `remembered` (nothing: read in any case), and then read in two pieces, the header and
// at most the newest HistoryReadLimit entries, whatever the file's length.
[[nodiscard]] THistoryLook ReadHistoryFile(const std::string& path, const std::optional<TFileStamp>& remembered,
                                           THistoryBuffer& buffer, const TDateTimeFormatter& formatter);
