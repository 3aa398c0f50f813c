/*
 * Plays seeded runs of the simulator into temporary folders and checks what lands in the activity
 * database and the two history files. Play creates the files, steps the player and hands each
 * step's report to an observer, which can read the files back before the next step is played. Some
 * tests compare raw bytes and records, others go through TActivityDB and DecodeActivity to see
 * what a monitor would show. Seeds and step counts are fixed and the clock is a stepped one, so
 * the tests can ask for rare events and still get the same run each time.
 */
#include "ScenarioPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "SimFiles.h"
#include "activity/ActivityDB.h"
#include "history/HistoryReader.h"
#include "monitors/ActivityCodes.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/MessageSink.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/TempDir.h"

namespace {

using TObserver = std::function<void(const TStepReport&)>;

// Creates the files in `folder` and plays `steps` steps with the clock of a seeded run.
void Play(const TSimFolder& folder, const std::vector<std::uint8_t>& tasks, std::uint32_t seed, int steps,
          const TObserver& observe = {}, TTaskChoice choice = TTaskChoice::AtRandom)
{
    // The creation and the player both start from this clock, so the headers carry the time at
    // which the run begins. The task list must not be empty, as its first task is written into the
    // headers.
    TSteppedClock clock = SeededRunClock();
    ASSERT_TRUE(CreateSimFiles(folder, false, UnixToDateTime(clock.Now()), tasks.front()).Ok());
    TScenarioPlayer player(folder, tasks, seed, clock, choice);
    for (int i = 0; i < steps; ++i) {
        TStepReport report;
        const TSimResult played = player.Step(report);
        ASSERT_TRUE(played.Ok()) << played.Error;
        if (observe)
            observe(report);
        // A failed ASSERT in the observer returns only from the observer, so the run has to be
        // stopped here, or later steps would repeat the failure.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

std::vector<std::uint8_t> AllBytes(const TSimFolder& folder)
{
    // The database comes first, then the inbound and the outbound history, so two runs can be
    // compared in one go.
    std::vector<std::uint8_t> bytes = ReadBytes(folder.Database());
    for (const THistoryDirection direction : {THistoryDirection::Inbound, THistoryDirection::Outbound}) {
        const auto history = ReadBytes(folder.History(direction));
        bytes.insert(bytes.end(), history.begin(), history.end());
    }
    return bytes;
}

std::vector<THistoryRecord> HistoryRecords(const std::string& name)
{
    const auto bytes = ReadBytes(name);
    // The division drops a part record at the end: 3 whole records and some odd bytes give 3.
    std::vector<THistoryRecord> records(bytes.size() / HistoryRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i)
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * HistoryRecordSize), HistoryRecordSize,
                    records[i].Bytes.begin());
    return records;
}

// DecodeActivity has to be given a sink, but these tests judge only the texts it returns.
class TNoMessages : public TMessageSink {
public:
    void AddMessage(const std::string&) override {}
    void DropLastMessage() override {}
};

// What monitors of the played tasks showed over a run, read back through the monitor
// program's own reader and decoder after every step.
struct TSeenTexts {
    std::set<std::string> Briefs;
    std::set<std::string> Events;
    std::set<std::string> Details;
    // Per indicator bit: how often a task raised it and how often one dropped it.
    std::map<std::uint32_t, std::pair<int, int>> IndicatorChanges;
};

TSeenTexts WatchRun(const std::vector<std::uint8_t>& tasks, std::uint32_t seed, int steps)
{
    TTempDir dir;
    const TSimFolder folder(dir.Folder());
    TSeenTexts seen;
    TActivityDB db;
    std::map<std::uint8_t, TTaskMonitorFields> monitors;
    std::map<std::uint8_t, std::uint32_t> lastStatus;
    TNoMessages sink;
    Play(folder, tasks, seed, steps, [&](const TStepReport& report) {
        // Opened at the first report, because the database file does not exist until Play has
        // created it.
        if (!db.IsOpen()) {
            ASSERT_TRUE(db.Open(folder.Path()));
        }
        ASSERT_TRUE(db.RefreshIndex());
        // Each task keeps its own fields, made at its first step, so that one task's record does
        // not overwrite another's.
        TTaskMonitorFields& monitor = monitors[report.Task];
        const TFetchResult fetched = db.Fetch(report.Task, monitor.Record());
        // Each step writes the reported task's record, so a fetch without a change means that the
        // step was not seen.
        ASSERT_TRUE(fetched.Ok && fetched.Changed);
        const ActivityTexts texts = DecodeActivity(monitor, sink);
        seen.Briefs.insert(texts.BriefText);
        seen.Events.insert(texts.EventText);
        seen.Details.insert(texts.DetailText);
        for (const std::uint32_t bit : {stMailWaiting, stFaxWaiting, stUndialable}) {
            // A task not seen before has a last status of 0, so a bit that is set in its first
            // step counts as raised.
            const bool was = lastStatus[report.Task] & bit;
            const bool is = fetched.Status & bit;
            if (was != is)
                ++(is ? seen.IndicatorChanges[bit].first : seen.IndicatorChanges[bit].second);
        }
        // Stored only after the comparison. A bit that reads 0, 1, 1, 0 over four steps of a task
        // counts once as raised and once as dropped.
        lastStatus[report.Task] = fetched.Status;
    });
    return seen;
}

template <typename Set>
void ExpectAllSeen(const Set& seen, const std::vector<std::string>& expected, const char* what)
{
    // EXPECT lets the loop go on, so one run names all the texts that are missing.
    for (const std::string& text : expected)
        EXPECT_TRUE(seen.count(text)) << what << " never shown: \"" << text << "\"";
}

bool AnyStartsWith(const std::set<std::string>& texts, const std::string& start)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(start); });
}

} // namespace

TEST(ScenarioPlayer, TheSameSeedWritesTheSameBytes)
{
    // The two runs with seed 7 must match in all three files. For seed 8 it is enough that the
    // database differs.
    TTempDir first, second, third;
    Play(TSimFolder(first.Folder()), {1, 2, 3}, 7, 800);
    Play(TSimFolder(second.Folder()), {1, 2, 3}, 7, 800);
    Play(TSimFolder(third.Folder()), {1, 2, 3}, 8, 800);
    EXPECT_EQ(AllBytes(TSimFolder(first.Folder())), AllBytes(TSimFolder(second.Folder())));
    EXPECT_NE(ReadBytes(TSimFolder(first.Folder()).Database()), ReadBytes(TSimFolder(third.Folder()).Database()));
}

TEST(ScenarioPlayer, ARunPlaysEveryStateAMonitorKnows)
{
    // The seed and the length belong to the test: with another seed or fewer steps a rare state
    // may not come up, and the checks below would fail.
    const TSeenTexts seen = WatchRun({0, 5}, 1, 3000);
    ExpectAllSeen(seen.Briefs,
                  {"Frozen", "RING", "Answering", "RING (Answering)", "Calling", "Processing mail",
                   "Processing mail history", "Processing static queue (STQ)", "User interaction", "Terminal",
                   "TBServer", "Waiting", "Inactive", "Inactive (!)", "Active "},
                  "state");
    // Four handshakes in two directions give eight texts, from "EMSI Session (Inbound)" to "FAX
    // Session (Outbound)".
    for (const char* handshake : {"EMSI ", "FTS1 ", "FTS6 ", "FAX "})
        for (const char* direction : {"(Inbound)", "(Outbound)"})
            ExpectAllSeen(seen.Briefs, {std::string(handshake) + "Session " + direction}, "session");

    // These texts go on with details after the bracket, so only their start is compared.
    for (const char* code : {"Receiving file (", "Receiving fax (", "Sending file (", "Sending fax (",
                             "Processing file requests ("})
        EXPECT_TRUE(AnyStartsWith(seen.Events, code)) << code;
    std::vector<std::string> functions;
    // Both ends count, which makes 13 codes. Their wording comes from UserInteractionCodeText, so
    // a new wording needs no change here.
    for (std::uint16_t code = 3000; code <= 3012; ++code)
        functions.push_back("User interaction: " + UserInteractionCodeText(code));
    ExpectAllSeen(seen.Events, functions, "user function");
    ExpectAllSeen(seen.Events,
                  {"Exit: User break", "Exit: Received mail", "Exit: Interactive caller", "Exit: Error",
                   "Exit: Other", "Nightly maintenance", "Waiting for a call or event", "Frozen",
                   "User interaction: Terminal", "Processing mail history"},
                  "event");
    EXPECT_TRUE(AnyStartsWith(seen.Events, "Calling: 2:280/1 (Lakeside Hub)"));
    EXPECT_TRUE(AnyStartsWith(seen.Events, "Processing mail ("));

    ExpectAllSeen(seen.Details, {"Remote: Lakeside Hub (Anna Berger)", "Remote: Outback Relay", "-unknown-",
                                 "Remote: Quiet Harbour (Mia Lindqvist)"},
                  "detail");
    EXPECT_TRUE(seen.Details.count("Remote: CITY PRINT")) << "a fax station";

    for (const std::uint32_t bit : {stMailWaiting, stFaxWaiting, stUndialable}) {
        // WatchRun adds an indicator to the map only when it changes, so at() throws for one that
        // never did, and the test fails.
        EXPECT_GT(seen.IndicatorChanges.at(bit).first, 0) << std::hex << bit << " never raised";
        EXPECT_GT(seen.IndicatorChanges.at(bit).second, 0) << std::hex << bit << " never dropped";
    }
}

TEST(ScenarioPlayer, EachStepRaisesOneCounterByOneAndStoresTheSameBitsTwice)
{
    TTempDir dir;
    const TSimFolder folder(dir.Folder());
    // A new database starts with all counters at 0. From there the test carries the expected
    // values from step to step itself.
    std::vector<std::uint32_t> counters(ActivityTaskCount, 0);
    Play(folder, {1, 2, 200}, 3, 600, [&](const TStepReport& report) {
        const auto bytes = ReadBytes(folder.Database());
        ASSERT_EQ(bytes.size(), ActivityFileSize);
        for (std::uint32_t task = 0; task < ActivityTaskCount; ++task) {
            const auto entry = TActivityIndexEntry::Decode(&bytes[IndexEntryOffset(task)]);
            // Only the reported task may move: with tasks 1, 2 and 200 at 4, 9 and 2, a step of
            // task 2 must leave 4, 10 and 2.
            const std::uint32_t expected = counters[task] + (task == report.Task ? 1 : 0);
            ASSERT_EQ(entry.ChangeCounter, expected) << "task " << task;
            counters[task] = entry.ChangeCounter;
        }
        const auto entry = TActivityIndexEntry::Decode(&bytes[IndexEntryOffset(report.Task)]);
        TActivityRecord record;
        std::copy_n(bytes.begin() + RecordOffset(256, 1024, report.Task), ActivityRecordSize, record.Bytes.begin());
        EXPECT_EQ(record.Fingerprint(), ActivityFingerprint);
        // The status is kept in the index entry and again in the record, and the two must agree
        // after each step.
        EXPECT_EQ(record.State(), entry.Status);
        EXPECT_EQ(record, report.Written.Record);
    });
    // The 600 steps raise the counters 600 times in all; how they are shared out is left to the
    // random choice.
    EXPECT_EQ(counters[1] + counters[2] + counters[200], 600u);
    EXPECT_GT(counters[1], 0u);
    EXPECT_GT(counters[200], 0u);
}

TEST(ScenarioPlayer, InTurnEveryTaskStepsOncePerRoundInListOrder)
{
    TTempDir dir;
    const std::vector<std::uint8_t> tasks{0, 9, 255};
    std::vector<std::uint8_t> moved;
    Play(TSimFolder(dir.Folder()), tasks, 4, 7, [&](const TStepReport& report) { moved.push_back(report.Task); },
         TTaskChoice::InTurn);
    // Seven steps over three tasks make two full rounds and the first step of a third.
    EXPECT_EQ(moved, (std::vector<std::uint8_t>{0, 9, 255, 0, 9, 255, 0}));
}

TEST(ScenarioPlayer, SessionsEndInTheHistoryFileOfTheirDirection)
{
    TTempDir dir;
    const TSimFolder folder(dir.Folder());
    std::map<THistoryDirection, int> appended;
    int packs = 0;
    std::map<THistoryDirection, std::vector<THistoryRecord>> before;
    auto snapshot = [&] {
        for (const THistoryDirection direction : {THistoryDirection::Inbound, THistoryDirection::Outbound})
            before[direction] = HistoryRecords(folder.History(direction));
    };
    // The history files exist only once Play has created them, so the first snapshot waits for the
    // first report. It already holds what that step wrote, so an entry appended by the very first
    // step would fail the size check below.
    bool first = true;
    Play(folder, {2, 3}, 11, 2500, [&](const TStepReport& report) {
        if (first)
            snapshot();
        first = false;
        const TActivityRecord& record = report.Written.Record;
        for (const THistoryDirection direction : {THistoryDirection::Inbound, THistoryDirection::Outbound}) {
            const auto now = HistoryRecords(folder.History(direction));
            const auto& old = before[direction];
            // An empty Packed equals neither direction. The pack is looked at first, so a step
            // that packs a file is not also expected to add an entry to it.
            if (report.Packed == direction) {
                ++packs;
                // The one added to PackKeepsEntries is the header. A file that holds fewer records
                // keeps its size.
                ASSERT_EQ(now.size(), std::min<std::size_t>(old.size(), PackKeepsEntries + 1));
                EXPECT_EQ(now[0].Bytes, THistoryRecord::Header(UnixToDateTime(record.UpdateTime()), report.Task).Bytes);
                // The newest entries stay in their order: if 5 records are left, the 4 after the
                // header must equal the last 4 of the old file.
                EXPECT_TRUE(std::equal(now.begin() + 1, now.end(), old.end() - static_cast<std::ptrdiff_t>(now.size() - 1),
                                       [](const auto& a, const auto& b) { return a.Bytes == b.Bytes; }));
            } else if (report.Appended == direction) {
                ++appended[direction];
                ASSERT_EQ(now.size(), old.size() + 1);
                const bool outbound = record.SessionFlags() & sessOutbound;
                EXPECT_EQ(direction, outbound ? THistoryDirection::Outbound : THistoryDirection::Inbound);
                const THistoryRecord& entry = now.back();
                // The history entry holds at most 30 characters of the name, so a longer one is
                // compared by its start.
                EXPECT_EQ(entry.SystemName(), record.RemoteSystem().substr(0, 30));
                EXPECT_EQ(entry.Task(), report.Task);
                EXPECT_EQ(entry.BytesReceived(), record.BytesReceived());
                EXPECT_EQ(entry.BytesSent(), record.BytesSent());
                // A session that starts at 1000 and ends with an update at 1090 was online for 90
                // seconds.
                EXPECT_EQ(entry.OnlineSeconds(), record.UpdateTime() - record.SessionStart());
                EXPECT_EQ(entry.EndTime(), UnixToDateTime(record.UpdateTime()));
                // This holds both ways: an outbound session must cost something, an inbound one
                // nothing.
                EXPECT_EQ(entry.Cost() > 0, outbound);
                EXPECT_EQ(entry.Zone() == 0, (record.SessionFlags() & sessFax) != 0) << "a fax has no node address";
            } else {
                ASSERT_EQ(now.size(), old.size()) << "no entry without a session's end";
            }
        }
        // Taken again after each step, so that a change can be put down to one step alone.
        snapshot();
    });
    // Without these counts a run in which no session ended would pass as well.
    EXPECT_GT(appended[THistoryDirection::Inbound], 0);
    EXPECT_GT(appended[THistoryDirection::Outbound], 0);
    EXPECT_GT(packs, 0);

    THistoryBuffer buffer;
    for (const THistoryDirection direction : {THistoryDirection::Inbound, THistoryDirection::Outbound}) {
        const THistoryLook look = ReadHistoryFile(folder.History(direction), std::nullopt, buffer,
                                                  TFixedDateTimeFormatter());
        ASSERT_EQ(look.Outcome, THistoryOutcome::Read);
        // A pack writes its own time and task into the header, so only the start of the date is
        // fixed, which fits 1 to 9 June 2024.
        EXPECT_TRUE(look.Heading.starts_with("History file created/packed on 2024-06-0")) << look.Heading;
        EXPECT_FALSE(look.Rows.empty());
    }
}

TEST(ScenarioPlayer, WritesNothingButItsThreeFilesInsideTheFolder)
{
    TTempDir parent;
    // The folder lies one level down, so that a file written beside it would show up in the
    // parent.
    const auto folder = parent.Path() / "mailer";
    std::filesystem::create_directory(folder);
    bool packed = false;
    Play(TSimFolder(folder.string()), {1, 2}, 5, 1500,
         [&](const TStepReport& report) { packed = packed || report.Packed.has_value(); });
    // A pack builds a new file and could leave it behind, so the run proves little unless it had
    // one.
    EXPECT_TRUE(packed);

    std::set<std::string> inside, beside;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        inside.insert(entry.path().filename().string());
    for (const auto& entry : std::filesystem::directory_iterator(parent.Path()))
        beside.insert(entry.path().filename().string());
    EXPECT_EQ(inside, (std::set<std::string>{"ACTMONDB.TB", "INBOUND.HIS", "OUTBOUND.HIS"}));
    EXPECT_EQ(beside, (std::set<std::string>{"mailer"}));
}
