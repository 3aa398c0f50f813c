/*
 * Fills the state history for the time before `started` with the sessions found in the inbound and
 * outbound history files. Each file is read from its end, so that reading can stop at entries
 * older than the span and need not go through a long file. The sessions of both files are gathered
 * in one list, sorted by their start and then added. A file that cannot be opened or read adds
 * nothing or only what was read so far, and no error is reported.
 */
#include "HistoryFill.h"

#include <algorithm>
#include <vector>

#include "common/DateTime.h"
#include "common/Text.h"
#include "filelayer/SharedFile.h"
#include "history/HistoryRecord.h"

namespace {

enum class TSessionDirection { Inbound, Outbound };

// Began and Ended are Unix seconds, with Ended cut off at the start time of the fill.
struct TSession {
    std::uint8_t Task = 0;
    std::uint32_t Began = 0;
    std::uint32_t Ended = 0;
    TSessionDirection Direction = TSessionDirection::Inbound;
    std::string Remote;
};

// The history is read from its end in pieces of this many entries.
constexpr std::uint32_t ChunkEntries = 256;

class TTailReader {
public:
    // The horizon is held at 0, since the unsigned subtraction would otherwise wrap to a huge time
    // and shut out every entry.
    TTailReader(TSessionDirection direction, std::uint32_t started, std::vector<TSession>& sessions)
        : Direction(direction), Started(started), Horizon(started > TStateHistory::Span ? started - TStateHistory::Span : 0),
          Sessions(sessions)
    {
    }

    void Read(TSharedFile& file)
    {
        const std::uint32_t size = SharedSeek(&file, 0, 2);
        // A size that is no whole number of records is not read at all, and a single record means
        // no entries, because the first slot is skipped.
        if (size == SharedFailure || size % HistoryRecordSize != 0 || size <= HistoryRecordSize)
            return;
        std::uint32_t left = size / HistoryRecordSize - 1;
        std::vector<THistoryRecord> chunk(ChunkEntries);
        while (left > 0) {
            const std::uint32_t count = std::min(left, ChunkEntries);
            left -= count;
            // The 1 added steps over the first slot. With 300 entries the first piece is 256
            // records from slot 45, the second 44 from slot 1.
            const std::uint32_t start = (left + 1) * HistoryRecordSize;
            if (SharedSeek(&file, static_cast<std::int32_t>(start), 0) != start ||
                SharedRead(&file, chunk.data(), count * HistoryRecordSize) != count * HistoryRecordSize)
                return;
            if (!TakeNewestFirst(chunk, count))
                return;
        }
    }

private:
    // False once an entry ended before the day that is filled in.
    bool TakeNewestFirst(const std::vector<THistoryRecord>& chunk, std::uint32_t count)
    {
        bool more = true;
        // An old entry does not end the loop: the rest of the piece is still judged one by one,
        // and only the next piece is left unread. Entries without an end time are passed over.
        for (std::uint32_t i = count; i-- > 0;) {
            const std::optional<TDateTime> end = chunk[i].EndTime();
            if (!end)
                continue;
            const std::uint32_t ended = DateTimeToUnix(*end);
            if (ended < Horizon)
                more = false;
            else
                Take(chunk[i], ended);
        }
        return more;
    }

    void Take(const THistoryRecord& entry, std::uint32_t ended)
    {
        // An entry holds its end and its length, so the start is worked out: 1000 less 300 seconds
        // online gives 700. A length greater than the end gives 0 instead of wrapping.
        const std::uint32_t began = ended - std::min<std::uint32_t>(entry.OnlineSeconds(), ended);
        if (began >= Started)
            return;
        const std::string name = OemToAnsiText(entry.SystemName());
        // A session that runs past Started is cut there: with Started at 5000, one from 4900 to
        // 5100 is added as 4900 to 5000. The start is not cut at the horizon.
        Sessions.push_back({entry.Task(), began, std::min(ended, Started), Direction,
                            name.empty() ? "-unknown-" : "Remote: " + name});
    }

    const TSessionDirection Direction;
    const std::uint32_t Started;
    const std::uint32_t Horizon;
    std::vector<TSession>& Sessions;
};

void ReadSessions(const std::string& path, TSessionDirection direction, std::uint32_t started,
                  std::vector<TSession>& sessions)
{
    TSharedFile shared;
    // Opened with shDenyNone so that other programs can keep using the file meanwhile.
    if (path.empty() || !SharedOpen(path, opRead | shDenyNone, &shared))
        return;
    TTailReader(direction, started, sessions).Read(shared);
    SharedClose(&shared);
}

} // namespace

void FillFromHistoryFiles(TStateHistory& history, const std::string& inboundPath,
                          const std::string& outboundPath, std::uint32_t started)
{
    std::vector<TSession> sessions;
    ReadSessions(inboundPath, TSessionDirection::Inbound, started, sessions);
    ReadSessions(outboundPath, TSessionDirection::Outbound, started, sessions);
    // Each file gives its newest sessions first, so the list must be sorted to add them from old
    // to new. Where starts are equal, inbound stays ahead of outbound, as it was read first.
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const TSession& a, const TSession& b) { return a.Began < b.Began; });
    for (const TSession& session : sessions) {
        const bool outward = session.Direction == TSessionDirection::Outbound;
        history.Add(session.Task, outward ? TStateClass::SessionOutbound : TStateClass::SessionInbound,
                    outward ? "Session (Outbound)" : "Session (Inbound)", session.Remote, session.Began,
                    session.Ended);
    }
}
