/*
 * Runs TTickReader directly on the test's thread, where Run takes a request and returns its answer
 * at once. The reader keeps its open database and what it has fetched between calls, so the order
 * of requests matters: one with OpenFolder comes first, and later ones report changes since.
 * Histories are read without a database being opened. The feed test sends the looks of a
 * TStateFeed with each request and gives the answer back to the feed before the next.
 */
#include "shell/ReaderTick.h"

#include <gtest/gtest.h>
#include <iterator>
#include <thread>

#include "shell/ReaderTestFiles.h"
#include "support/DatabaseFile.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/HistoryFileWriter.h"
#include "support/TempDir.h"

using namespace std::chrono_literals;

namespace {

class ReaderTickTest : public ::testing::Test {
protected:
    void SetUp() override { WriteEmptyDatabase(Database(), ActivityFileSize); }

    [[nodiscard]] std::filesystem::path Database() const { return Dir.Path() / "ACTMONDB.TB"; }

    // Monitors 1, 2, ... watch the tasks in this order.
    static TTickRequest Watching(const std::vector<std::uint16_t>& tasks)
    {
        // Keys start at 1 and follow the position: {4, 4, 9} puts monitors 1 and 2 on task 4 and
        // monitor 3 on task 9.
        TTickRequest request;
        for (std::size_t i = 0; i < tasks.size(); ++i)
            request.Tasks.push_back({static_cast<TMonitorKey>(i + 1), tasks[i]});
        return request;
    }

    // The request is taken by value, so OpenFolder is set in a copy and the caller can run its own
    // request again without opening anew.
    TTickAnswer Open(TTickRequest request)
    {
        request.OpenFolder = Dir.Folder();
        TTickAnswer answer = Reader.Run(request);
        EXPECT_EQ(answer.Opened, true);
        return answer;
    }

    static std::string TextOf(const TTickAnswer& answer, TMonitorKey monitor)
    {
        const TTaskFetch* fetch = answer.TaskFor(monitor);
        if (fetch == nullptr || !fetch->Result.Ok)
            return "no fetch";
        return fetch->Result.Changed ? fetch->Record->ActivityText() : "unchanged";
    }

    TTempDir Dir;
    // The interval before a lost database is tried again; the sleeps of 150 ms below outlast it.
    TTickReader Reader{100ms};
};

} // namespace

TEST_F(ReaderTickTest, FetchesForEachMonitorInItsOrderAsTheDirectReaderDoes)
{
    WriteTask(Database(), 4, WaitingRecord("Hello"), stActive | stMailWaiting);
    const TTickRequest request = Watching({4, 4, 9});
    const TTickAnswer first = Open(request);
    EXPECT_TRUE(first.DatabaseOpen);
    EXPECT_FALSE(first.Reopened);
    EXPECT_EQ(TextOf(first, 1), "Hello");
    EXPECT_EQ(first.TaskFor(1)->Result.Status, stActive | stMailWaiting);
    // The first monitor of a task takes its change, as with fetches on the window thread.
    EXPECT_EQ(TextOf(first, 2), "unchanged");
    EXPECT_EQ(first.TaskFor(2)->Result.Status, stActive | stMailWaiting);
    // Task 9 was never written, and the first fetch after an opening reports no change for it.
    EXPECT_EQ(TextOf(first, 3), "unchanged");
    EXPECT_EQ(first.TaskFor(7), nullptr);

    EXPECT_EQ(TextOf(Reader.Run(request), 1), "unchanged");
    WriteTask(Database(), 4, WaitingRecord("Again"), stActive);
    EXPECT_EQ(TextOf(Reader.Run(request), 1), "Again");

    TTickRequest invalidating = request;
    // These are task numbers, not monitor keys: 9 makes monitor 3 read afresh and get the empty
    // text, while monitor 1 on task 4 stays unchanged.
    invalidating.Invalidated = {9};
    const TTickAnswer afresh = Reader.Run(invalidating);
    EXPECT_EQ(TextOf(afresh, 1), "unchanged");
    EXPECT_EQ(TextOf(afresh, 3), "");
}

TEST_F(ReaderTickTest, AFolderWithoutDatabaseFetchesNothing)
{
    TTickRequest request = Watching({4});
    // The folder does not exist, so the opening fails and the answer holds no entry even for the
    // monitor that was asked for.
    request.OpenFolder = Dir.Folder() + "elsewhere/";
    const TTickAnswer answer = Reader.Run(request);
    EXPECT_EQ(answer.Opened, false);
    EXPECT_FALSE(answer.DatabaseOpen);
    EXPECT_TRUE(answer.Tasks.empty());
}

TEST_F(ReaderTickTest, ADatabaseRenamedOverIsOpenedAndEveryTaskReadAfresh)
{
    WriteTask(Database(), 4, WaitingRecord("old"), stActive);
    const TTickRequest request = Watching({4, 9});
    EXPECT_EQ(TextOf(Open(request), 1), "old");

    // The new file's counter equals the old one's: only a fresh read shows its record.
    RecreateDatabase(Dir.Path(), 4, WaitingRecord("new"));
    // This request names no OpenFolder, so the reader itself has to find that the name now leads
    // to another file.
    const TTickAnswer answer = Reader.Run(request);
    EXPECT_TRUE(answer.Reopened);
    EXPECT_TRUE(answer.DatabaseOpen);
    EXPECT_EQ(TextOf(answer, 1), "new");
    // The new file has nothing written for task 9, yet after a reopening it is reported as
    // changed, with an empty text, so that a text from the old file cannot stay on show.
    EXPECT_EQ(TextOf(answer, 2), "");

    // An ordinary write after the reopening must be seen too, which shows that the reader now
    // follows the new file.
    WriteTask(Database(), 4, WaitingRecord("posted later"), stActive);
    EXPECT_EQ(TextOf(Reader.Run(request), 1), "posted later");
}

TEST_F(ReaderTickTest, ADeletedDatabaseIsAFailureAndStaysClosedWithoutAutoReopen)
{
    const TTickRequest request = Watching({4});
    Open(request);
    std::filesystem::remove(Database());
    const TTickAnswer failed = Reader.Run(request);
    EXPECT_FALSE(failed.DatabaseOpen);
    EXPECT_TRUE(failed.Tasks.empty());

    WriteEmptyDatabase(Database(), ActivityFileSize);
    // The file is back and the 100 ms interval has passed, so only the missing AutoReopen keeps
    // the database closed.
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(Reader.Run(request).DatabaseOpen);
}

TEST_F(ReaderTickTest, WithAutoReopenTheDatabaseComesBackAfterTheInterval)
{
    TTickRequest request = Watching({4});
    request.AutoReopen = true;
    Open(request);
    std::filesystem::remove(Database());
    EXPECT_FALSE(Reader.Run(request).DatabaseOpen);

    WriteEmptyDatabase(Database(), ActivityFileSize);
    WriteTask(Database(), 4, WaitingRecord("back"), stActive);
    // The file is whole again, but the interval since the failure has not passed, so this run must
    // not open it yet.
    EXPECT_FALSE(Reader.Run(request).DatabaseOpen);
    std::this_thread::sleep_for(150ms);
    const TTickAnswer back = Reader.Run(request);
    EXPECT_TRUE(back.Reopened);
    EXPECT_TRUE(back.DatabaseOpen);
    EXPECT_EQ(TextOf(back, 1), "back");
}

TEST_F(ReaderTickTest, AReaderThatEndsGivesItsFileBack)
{
    // Counts the entries of /proc/self/fd. The iterator's own descriptor is counted in each call
    // alike, so differences between two counts are still right.
    const auto descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    const auto before = descriptors();
    {
        TTickReader reader;
        TTickRequest request;
        request.OpenFolder = Dir.Folder();
        ASSERT_TRUE(reader.Run(request).DatabaseOpen);
        // An open database costs exactly one descriptor; the end of this block destroys the
        // reader, which must give it back.
        EXPECT_EQ(descriptors(), before + 1);
    }
    EXPECT_EQ(descriptors(), before);
}

TEST_F(ReaderTickTest, AHistoryFileIsReadWhenItsStampChangedAndItsTextsMadeElsewhere)
{
    const std::string file = (Dir.Path() / "INBOUND.HIS").string();
    WriteHistoryFile(file, THistoryEntry{}, {THistoryEntry{}, THistoryEntry{}, THistoryEntry{}});
    TTickRequest request;
    // History 5 exists and history 6 does not; nullopt means that no stamp is remembered from an
    // earlier read.
    request.Histories = {{5, file, std::nullopt}, {6, file + ".missing", std::nullopt}};
    const TTickAnswer answer = Reader.Run(request);
    const THistoryFound* found = answer.HistoryFor(5);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->Read.Outcome, THistoryOutcome::Read);
    ASSERT_EQ(found->Entries.size(), 3u);

    THistoryBuffer buffer;
    const TFixedDateTimeFormatter formatter;
    // The same file read directly serves as the reference: headings and rows made later from the
    // answer's entries must equal it.
    const THistoryLook direct = ReadHistoryFile(file, std::nullopt, buffer, formatter);
    const THistoryLook made = HistoryLookTexts(found->Read, found->Entries.data(), formatter);
    EXPECT_EQ(made.Heading, direct.Heading);
    EXPECT_EQ(made.Rows, direct.Rows);
    // A missing file comes back as Unchanged, not as Read, though nothing was remembered for it.
    EXPECT_EQ(answer.HistoryFor(6)->Read.Outcome, THistoryOutcome::Unchanged);

    // The stamp travels with the request: handing back the one from the first answer is what makes
    // the second run skip the file.
    request.Histories[0].Remembered = found->Read.Stamp;
    EXPECT_EQ(Reader.Run(request).HistoryFor(5)->Read.Outcome, THistoryOutcome::Unchanged);
}

// The feed beside the window takes, from each answer, exactly the records its own looks ask
// for; the reader reads them from a copy of those looks sent with the request.
TEST_F(ReaderTickTest, ReadsForTheFeedWhatItsLooksAskFor)
{
    TStateHistory history;
    TStateFeed feed(history);
    // One round of reader and feed, returning the tasks whose records were read. The looks must be
    // taken before Run and the answer given to the feed afterwards, since that moves the looks on
    // for the next round.
    const auto tick = [&](TTickRequest request) {
        request.Feed = feed.Looks();
        const TTickAnswer answer = Reader.Run(request);
        std::vector<std::uint16_t> read;
        for (const TFeedRead::TRecordRead& record : answer.Feed->Records)
            read.push_back(record.Task);
        TFeedReads reads(*answer.Feed, answer.DatabaseOpen);
        feed.Tick(reads, 1000);
        return read;
    };
    WriteTask(Database(), 4, WaitingRecord("Hello"), stActive | stWaiting);
    TTickRequest opening;
    opening.OpenFolder = Dir.Folder();
    EXPECT_EQ(tick(opening), std::vector<std::uint16_t>{4});
    EXPECT_EQ(tick({}), std::vector<std::uint16_t>{4}) << "once more, the writer may have been half-way";
    EXPECT_EQ(tick({}), std::vector<std::uint16_t>{});
    // Task 4 has settled after two reads, so a write to task 9 must bring that record alone.
    WriteTask(Database(), 9, WaitingRecord("There"), stActive | stWaiting);
    EXPECT_EQ(tick({}), std::vector<std::uint16_t>{9});
    EXPECT_TRUE(history.Known(4));
    EXPECT_TRUE(history.Known(9));

    // The new file holds a record for task 4 only, so task 9, though known to the history, is not
    // read again.
    RecreateDatabase(Dir.Path(), 4, WaitingRecord("Again"));
    EXPECT_EQ(tick({}), std::vector<std::uint16_t>{4}) << "a new file: every written task afresh";
}
