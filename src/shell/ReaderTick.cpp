/*
 * Makes the file reads of one tick and gathers them into a single answer. Run first settles which
 * database file is open, then refreshes its index, and only then fetches records, reads for the
 * feed and looks at the history files. Between ticks the reader remembers the folder, the identity
 * of the open file, the time of the last try and the code of the last failure, which together
 * decide when to open again. The answer's lookups rely on its entries keeping the order of the
 * request.
 */
#include "ReaderTick.h"

#include <algorithm>
#include <set>

namespace {

// Needs `entries` in ascending order of Monitor, for the binary search. With monitors 2, 5, 9 and
// `next` at 0, asking for 2, 5, 9 in turn hits directly each time; asking for 2 again finds `next`
// at 3, past the end, and searches. A miss leaves `next` alone.
template <typename Entry>
const Entry* EntryFor(const std::vector<Entry>& entries, TMonitorKey monitor, std::size_t& next)
{
    auto found = next < entries.size() && entries[next].Monitor == monitor
                     ? entries.begin() + static_cast<std::ptrdiff_t>(next)
                     : std::lower_bound(entries.begin(), entries.end(), monitor,
                                        [](const Entry& entry, TMonitorKey key) { return entry.Monitor < key; });
    if (found == entries.end() || found->Monitor != monitor)
        return nullptr;
    next = static_cast<std::size_t>(found - entries.begin()) + 1;
    return &*found;
}

} // namespace

// Filled in place: a fetch made elsewhere and copied in costs a 256-monitor tick a fifth more.
void FetchTask(TActivityDB& database, const TTaskWanted& wanted, TActivityRecord& scratch, TTaskFetch& fetch)
{
    fetch.Monitor = wanted.Monitor;
    fetch.Task = wanted.Task;
    fetch.Result = database.Fetch(wanted.Task, scratch);
    if (fetch.Result.Changed)
        fetch.Record = std::make_unique<TActivityRecord>(scratch);
}

THistoryFound LookAtHistory(const THistoryWanted& wanted, THistoryBuffer& buffer)
{
    THistoryFound found;
    found.Monitor = wanted.Monitor;
    found.Path = wanted.Path;
    found.Read = ReadHistoryRecords(wanted.Path, wanted.Remembered, buffer);
    // Copied out because the next history file is read into the same buffer.
    found.Entries.assign(buffer.begin(), buffer.begin() + found.Read.Count);
    return found;
}

const TTaskFetch* TTickAnswer::TaskFor(TMonitorKey monitor) const
{
    return EntryFor(Tasks, monitor, NextTask);
}

const THistoryFound* TTickAnswer::HistoryFor(TMonitorKey monitor) const
{
    return EntryFor(Histories, monitor, NextHistory);
}

TTickReader::TTickReader(std::chrono::milliseconds reopenInterval, TActivityDB::TNow now)
    : Database(now), ReopenInterval(reopenInterval)
{
}

TTickReader::~TTickReader()
{
    Database.Close();
}

TTickAnswer TTickReader::Run(const TTickRequest& request)
{
    TTickAnswer answer;
    if (request.OpenFolder)
        answer.Opened = Open(*request.OpenFolder);
    else if (ReopenDue(request))
        answer.Reopened = Open(*Folder);
    // Comes before the index read, so that the index belongs to the file now under the name.
    // FollowName may also close the database, hence the fresh IsOpen below.
    if (Database.IsOpen() && FollowName())
        answer.Reopened = true;
    if (Database.IsOpen() && !Database.RefreshIndex()) {
        ClosedBy = FileError;
        Close();
    }
    answer.DatabaseOpen = Database.IsOpen();
    answer.DatabaseError = answer.DatabaseOpen ? 0 : ClosedBy;
    if (answer.Reopened)
        ReadAfresh(request);
    else
        for (const std::uint16_t task : request.Invalidated)
            Database.Invalidate(task);
    if (answer.DatabaseOpen)
        Fetch(request, answer);
    ReadForFeed(request, answer);
    // History files do not depend on the database and are looked at even while it is closed.
    Look(request, answer);
    answer.Finished = std::chrono::system_clock::now();
    return answer;
}

bool TTickReader::Open(const std::string& folder)
{
    // Kept even if the open fails, so that ReopenDue has a folder to try again.
    Folder = folder;
    LastOpenTry = std::chrono::steady_clock::now();
    // Cleared so that a failure without a file error, such as a refused header, reports 0 and not
    // an older code.
    FileError = 0;
    if (!Database.Reopen(folder)) {
        ClosedBy = FileError;
        Held.reset();
        return false;
    }
    Held = IdentityOfHandle(Database.Handle());
    return true;
}

void TTickReader::Close()
{
    Database.Close();
    Held.reset();
    // Closing restarts the wait too: with an interval of 5 seconds, the first try comes 5 seconds
    // after the close.
    LastOpenTry = std::chrono::steady_clock::now();
}

bool TTickReader::ReopenDue(const TTickRequest& request) const
{
    return request.AutoReopen && Folder && !Database.IsOpen() &&
           std::chrono::steady_clock::now() - LastOpenTry >= ReopenInterval;
}

// A mailer that recreates the database at its start renames a new file over it; the file
// held open then is no longer the database, however well it still reads.
bool TTickReader::FollowName()
{
    // An unknown identity counts as another file, so the database is opened again rather than
    // trusted.
    const TNameCheck check = Held ? CheckName(Database.FileName(), *Held) : TNameCheck::OtherFile;
    if (check == TNameCheck::SameFile)
        return false;
    if (check == TNameCheck::NoFile) {
        Close();
        return false;
    }
    return Open(*Folder);
}

// Once for each task: a second invalidation of the same task would undo the first.
void TTickReader::ReadAfresh(const TTickRequest& request)
{
    // Two monitors on task 7 invalidate it once.
    std::set<std::uint16_t> tasks;
    for (const TTaskWanted& wanted : request.Tasks)
        if (tasks.insert(wanted.Task).second)
            Database.Invalidate(wanted.Task);
}

void TTickReader::Fetch(const TTickRequest& request, TTickAnswer& answer)
{
    answer.Tasks.reserve(request.Tasks.size());
    for (const TTaskWanted& wanted : request.Tasks)
        FetchTask(Database, wanted, Scratch, answer.Tasks.emplace_back());
}

void TTickReader::Look(const TTickRequest& request, TTickAnswer& answer)
{
    answer.Histories.reserve(request.Histories.size());
    for (const THistoryWanted& wanted : request.Histories)
        answer.Histories.push_back(LookAtHistory(wanted, *Buffer));
}

// The feed's own looks decide, on a copy: the window's feed then asks for exactly these.
void TTickReader::ReadForFeed(const TTickRequest& request, TTickAnswer& answer)
{
    if (!request.Feed)
        return;
    // The looks change below, while the request stays const.
    TFeedLooks looks = *request.Feed;
    if (answer.Reopened || answer.Opened == true)
        looks.Reopened();
    looks.Open(answer.DatabaseOpen);
    // Created before the check, so a closed database still yields a feed answer, without records.
    TFeedRead& read = answer.Feed.emplace();
    if (!answer.DatabaseOpen)
        return;
    for (std::uint16_t task = 0; task < ActivityTaskCount; ++task) {
        read.Counters[task] = Database.CurrentEntry(task).ChangeCounter;
        if (!looks.Moved(task, read.Counters[task]))
            continue;
        // Added before the read, so a failed one is still reported, with Ok false.
        TFeedRead::TRecordRead& record = read.Records.emplace_back();
        record.Task = task;
        record.Ok = Database.PeekRecord(task, record.Record);
    }
}
