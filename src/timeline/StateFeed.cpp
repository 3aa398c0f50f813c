/*
 * Compares each task's index counter with the one last seen, reads the records that call for it,
 * decodes them with memory kept per task, and hands class and texts to the history. Failures reach
 * the history too, as the class Error. Within a tick Open must come before Moved, because a
 * reopening clears the looks that Moved compares with.
 */
#include "StateFeed.h"

#include "monitors/ActivityDecoder.h"
#include "monitors/MessageSink.h"
#include "monitors/TaskRecordPoll.h"
#include "timeline/StateClass.h"

namespace {

// The history keeps states, not message lines.
class TNoMessages : public TMessageSink {
public:
    void AddMessage(const std::string&) override {}
    void DropLastMessage() override {}
};

bool ValidFingerprint(std::uint32_t fingerprint)
{
    return fingerprint == ActivityFingerprint || fingerprint == 0;
}

} // namespace

void TStateFeed::Tick(TTaskReads& reads, std::uint32_t at)
{
    const bool open = reads.IsOpen();
    FLooks.Open(open);
    for (std::uint16_t task = 0; task < ActivityTaskCount; ++task) {
        if (!open) {
            Fail(task, NoDatabaseAccessText, at);
            continue;
        }
        if (!Moved(task, reads.Counter(task)))
            continue;
        TActivityRecord record;
        if (reads.ReadRecord(task, record))
            Take(task, record, at);
        else
            Fail(task, FetchFailedText, at);
    }
}

void TFeedLooks::Open(bool open)
{
    if (open && !WasOpen)
        Reopened();
    WasOpen = open;
}

bool TFeedLooks::Moved(std::uint16_t task, std::uint32_t counter)
{
    // Each call uses up the look, so ask once per tick. A counter going from 5 to 6 gives true and
    // sets Recheck; still 6 on the next tick, it gives true once more and clears Recheck; after
    // that, false.
    TLook& look = Looks[task];
    const bool moved = counter != look.Counter;
    const bool read = moved || look.Recheck;
    look.Counter = counter;
    look.Recheck = moved;
    return read;
}

void TStateFeed::Take(std::uint16_t task, const TActivityRecord& record, std::uint32_t at)
{
    if (!ValidFingerprint(record.Fingerprint())) {
        Fail(task, InvalidFingerprintText(record.Fingerprint()), at);
        return;
    }
    TTaskMemory& memory = (*Tasks)[task];
    memory.Fields.Record() = record;
    TNoMessages discard;
    const ActivityTexts texts = DecodeActivity(memory.Fields, discard);
    if (texts.NoUpdate)
        return;
    // With KeepDetail the line of an earlier record stays and goes to the history again.
    if (!texts.KeepDetail)
        memory.Detail = texts.DetailText;
    History.Change(task, StateClassOf(record.State(), record.SessionFlags()), texts.BriefText, memory.Detail, at);
}

void TStateFeed::Fail(std::uint16_t task, std::string_view text, std::uint32_t at)
{
    // A failure that lasts repeats the same text on each tick, which Change drops as no news.
    if (History.Known(task))
        History.Change(task, TStateClass::Error, text, {}, at);
}
