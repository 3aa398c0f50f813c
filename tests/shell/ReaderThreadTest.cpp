/*
 * Drives TReaderThread against a database on a mounted share that can be frozen and thawed. The
 * tests change the file through Disk(), beneath the share, while the reader opens it through
 * Mount(), so a freeze holds the reader but not the tests' own writes. Each test first opens the
 * share and takes that answer; after that, ticks hand over requests and later ticks bring the
 * answers.
 */
#include "shell/ReaderThread.h"

#include <gtest/gtest.h>
#include <thread>

#include "shell/ReaderTestFiles.h"
#include "support/DatabaseFile.h"
#include "support/ShareFixture.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class ReaderThreadTest : public ShareFixture {
protected:
    void SetUp() override
    {
        ShareFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        WriteEmptyDatabase(Database(), ActivityFileSize);
        WriteTask(Database(), 4, WaitingRecord("before"), stActive);
    }

    [[nodiscard]] std::filesystem::path Database() const { return Disk() / "ACTMONDB.TB"; }

    // One monitor, number 1, on task 4.
    static TTickRequest Request()
    {
        TTickRequest request;
        request.Tasks = {{1, 4}};
        return request;
    }

    // Ticks as the window does, if faster, until an answer comes.
    static std::optional<TTickAnswer> NextAnswer(TReaderThread& reader)
    {
        // A tick does not wait for its answer, so the loop asks again every 20 ms and gives up
        // with nullopt after 5 s.
        for (const auto until = Clock::now() + 5s; Clock::now() < until; std::this_thread::sleep_for(20ms))
            if (std::optional<TTickAnswer> answer = reader.Tick(Request))
                return answer;
        return std::nullopt;
    }

    // One tick, which must not wait for the reader longer than a moment.
    static void QuickTick(TReaderThread& reader)
    {
        const auto start = Clock::now();
        EXPECT_FALSE(reader.Tick(Request));
        EXPECT_LT(Clock::now() - start, 500ms);
    }

    static std::string TextOf(const std::optional<TTickAnswer>& answer)
    {
        // Record is dereferenced only for a fetch that is both Ok and Changed; a missing answer, a
        // missing monitor and a failed read all give "no fetch".
        const TTaskFetch* fetch = answer ? answer->TaskFor(1) : nullptr;
        if (fetch == nullptr || !fetch->Result.Ok)
            return "no fetch";
        return fetch->Result.Changed ? fetch->Record->ActivityText() : "unchanged";
    }

    void OpenOnShare(TReaderThread& reader) const
    {
        reader.Open(Mount().string() + "/");
        const std::optional<TTickAnswer> opened = NextAnswer(reader);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->Opened, true);
        EXPECT_EQ(TextOf(opened), "before");
    }
};

} // namespace

TEST_F(ReaderThreadTest, AFrozenShareNeverHoldsTheTickAndTheThawBringsWhatWasWrittenMeanwhile)
{
    TReaderThread reader;
    OpenOnShare(reader);
    const auto lastAnswer = reader.LastAnswer();

    Share->Freeze();
    const auto frozen = Clock::now();
    QuickTick(reader);
    // Until the share holds an operation, the reader may not have reached it, and the next tick
    // would prove nothing about a stuck read.
    ASSERT_TRUE(Share->WaitHeld(1, 5s));
    QuickTick(reader);
    EXPECT_FALSE(reader.Stale());
    // Goes to the disk beneath the share while the read is still held; the added stMailWaiting
    // lets the status show that this record was read.
    WriteTask(Database(), 4, WaitingRecord("meanwhile"), stActive | stMailWaiting);

    while (!reader.Stale() && Clock::now() - frozen < 5s) {
        QuickTick(reader);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(reader.Stale());
    // The answer must not count as stale earlier than 2 s after the freeze; the loop above allows
    // up to 5 s.
    EXPECT_GE(Clock::now() - frozen, 2s);
    EXPECT_EQ(reader.LastAnswer(), lastAnswer);

    Share->Thaw();
    const std::optional<TTickAnswer> thawed = NextAnswer(reader);
    EXPECT_EQ(TextOf(thawed), "meanwhile");
    EXPECT_EQ(thawed->TaskFor(1)->Result.Status, stActive | stMailWaiting);
    EXPECT_FALSE(reader.Stale());
    EXPECT_GT(reader.LastAnswer(), lastAnswer);
    EXPECT_EQ(reader.LastAnswer(), thawed->Finished);
}

TEST_F(ReaderThreadTest, ADatabaseRenamedOverOnTheShareIsReadAndADeletedOneIsAFailure)
{
    TReaderThread reader;
    OpenOnShare(reader);

    // A descriptor still open on the old file would go on showing "before" after the rename, so
    // the reader has to notice the new file.
    RecreateDatabase(Disk(), 4, WaitingRecord("recreated"));
    const std::optional<TTickAnswer> renamed = NextAnswer(reader);
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(renamed->Reopened);
    EXPECT_EQ(TextOf(renamed), "recreated");

    std::filesystem::remove(Database());
    const std::optional<TTickAnswer> deleted = NextAnswer(reader);
    ASSERT_TRUE(deleted);
    EXPECT_FALSE(deleted->DatabaseOpen);
    EXPECT_EQ(TextOf(deleted), "no fetch");
}

TEST_F(ReaderThreadTest, InvalidationsAndOpensGoWithTheNextRequest)
{
    TReaderThread reader;
    OpenOnShare(reader);
    EXPECT_EQ(TextOf(NextAnswer(reader)), "unchanged");
    // The opening already delivered the text, so only the invalidation can bring "before" again
    // without a new write.
    reader.Invalidate(4);
    EXPECT_EQ(TextOf(NextAnswer(reader)), "before");

    reader.Open(Mount().string() + "/");
    const std::optional<TTickAnswer> reopened = NextAnswer(reader);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->Opened, true);
    EXPECT_EQ(TextOf(reopened), "before");
}

TEST_F(ReaderThreadTest, ClosingWhileAReadIsStuckReturnsAtOnce)
{
    auto reader = std::make_unique<TReaderThread>();
    OpenOnShare(*reader);
    Share->Freeze();
    QuickTick(*reader);
    ASSERT_TRUE(Share->WaitHeld(1, 5s));

    // The share stays frozen here, so a destructor that waited for the held read would exceed the
    // 500 ms.
    const auto start = Clock::now();
    reader.reset();
    EXPECT_LT(Clock::now() - start, 500ms);
}
