#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activity/ActivityDB.h"
#include "activity/TaskFetch.h"
#include "filelayer/FileIdentity.h"
#include "history/HistoryReader.h"
#include "timeline/FeedReads.h"
#include "timeline/StateFeed.h"

// Every file read one tick needs, in the order the window would make them.
struct TTickRequest {
    // Open the database in this folder first, closing the one open (start, or a new folder).
    std::optional<std::string> OpenFolder;
    // While the database is closed, try to open it again every so often.
    bool AutoReopen = false;
    // Tasks whose next fetch reads the record again (a monitor was set to them), in order.
    std::vector<std::uint16_t> Invalidated;
    // Enabled task monitors only, in the order of creation.
    std::vector<TTaskWanted> Tasks;
    // Enabled history monitors only, in the order of creation.
    std::vector<THistoryWanted> Histories;
    // The timelines' feed as it stands: the records it is to take in this tick are read.
    std::optional<TFeedLooks> Feed;
};

struct TTickAnswer {
    // How the request's OpenFolder went, when it had one.
    std::optional<bool> Opened;
    // The reader opened the database by itself in this tick: it came back, or another file
    // took its name. Every task of the request was read afresh.
    bool Reopened = false;
    // After this tick's index read. While false nothing was fetched.
    bool DatabaseOpen = false;
    // While the database is closed: the file layer's code of the failure that closed it, 0
    // when the file opened but its header was refused.
    std::uint16_t DatabaseError = 0;
    std::vector<TTaskFetch> Tasks;
    std::vector<THistoryFound> Histories;
    // When the request had a feed.
    std::optional<TFeedRead> Feed;
    // When the reader finished the tick.
    std::chrono::system_clock::time_point Finished;

    // The entry of one monitor; none when it was not in the request (or nothing was fetched).
    [[nodiscard]] const TTaskFetch* TaskFor(TMonitorKey monitor) const;
    [[nodiscard]] const THistoryFound* HistoryFor(TMonitorKey monitor) const;

private:
    // The monitors ask in the order of the request, so the entry after the last one found is
    // looked at first.
    mutable std::size_t NextTask = 0;
    mutable std::size_t NextHistory = 0;
};

constexpr std::chrono::seconds DefaultReopenInterval{5};

// One task's fetch as a tick makes it, read through `scratch`, into a fresh `fetch`.
void FetchTask(TActivityDB& database, const TTaskWanted& wanted, TActivityRecord& scratch, TTaskFetch& fetch);
// One history file's look as a tick makes it, read through `buffer`.
[[nodiscard]] THistoryFound LookAtHistory(const THistoryWanted& wanted, THistoryBuffer& buffer);

// The file reads of one tick, all made on the calling thread: the database with its index
// and the records of the watched tasks, and the history files. Owns the one TActivityDB.
class TTickReader {
public:
    explicit TTickReader(std::chrono::milliseconds reopenInterval = DefaultReopenInterval,
                         TActivityDB::TNow now = TActivityDB::TClock::now);
    // A reader left behind in a stuck read still gives its file back when it ends.
    ~TTickReader();
    TTickReader(const TTickReader&) = delete;
    TTickReader& operator=(const TTickReader&) = delete;

    [[nodiscard]] TTickAnswer Run(const TTickRequest& request);

private:
    bool Open(const std::string& folder);
    void Close();
    [[nodiscard]] bool ReopenDue(const TTickRequest& request) const;
    // Follows the database's name to the file under it now; true when it opened another one.
    bool FollowName();
    void ReadAfresh(const TTickRequest& request);
    void Fetch(const TTickRequest& request, TTickAnswer& answer);
    void Look(const TTickRequest& request, TTickAnswer& answer);
    void ReadForFeed(const TTickRequest& request, TTickAnswer& answer);

    TActivityDB Database;
    std::optional<std::string> Folder;
    // The file the database was opened on; nothing when that is not known for sure.
    std::optional<TFileIdentity> Held;
    std::chrono::milliseconds ReopenInterval;
    std::chrono::steady_clock::time_point LastOpenTry;
    std::uint16_t ClosedBy = 0;
    TActivityRecord Scratch;
    std::unique_ptr<THistoryBuffer> Buffer = std::make_unique<THistoryBuffer>();
};
