/*
 * Runs the tbsim program as a child process on a temporary folder and checks its exit code, its
 * output, its error text and the bytes of the files it leaves. A test passes the folder by
 * --folder, then reads the files back through the fixture's paths and decodes the index or a
 * single record. What a seeded run must write is worked out in the test itself, by playing the
 * same scenario into a second folder. One test near the end calls RunSimulation directly with
 * string streams instead of starting a process. The number of output lines stands for the number
 * of steps, after one heading line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "HistoryDay.h"
#include "ScenarioPlayer.h"
#include "SimFiles.h"
#include "SimRun.h"
#include "activity/ActivityDB.h"
#include "common/DateTime.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace {

class TbsimProcessTest : public ::testing::Test {
protected:
    static TProcessResult Tbsim(const std::vector<std::string>& args, const std::string& input = {})
    {
        return RunProcess(TBSIM_PATH, args, {"LANG=C.UTF-8"}, input);
    }

    [[nodiscard]] std::size_t FilesInFolder() const
    {
        // The empty braces make a default directory_iterator, which is the end. Only the entries
        // directly in the folder are counted, not those in folders below it.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}));
    }

    // Decodes the entries straight from the file's bytes, so the position in the vector is the
    // task number. Each call reads the file again: while tbsim is running, two calls can see two
    // different moments, so keep the result when several entries must belong together.
    [[nodiscard]] std::vector<TActivityIndexEntry> Index() const
    {
        const auto bytes = ReadBytes(Folder.Database());
        std::vector<TActivityIndexEntry> entries;
        for (std::uint32_t task = 0; task < ActivityTaskCount; ++task)
            entries.push_back(TActivityIndexEntry::Decode(&bytes[IndexEntryOffset(task)]));
        return entries;
    }

    // Dir has to stand before Folder: members are made in the order of declaration, and Folder's
    // initializer already asks Dir for its path.
    TTempDir Dir;
    TSimFolder Folder{Dir.Folder()};
};

// getline takes the newline as the end of a line, so a text that ends with one gives no empty line
// after it: "a\nb\n" gives two lines and an empty text none. The line counts in the tests rest on
// this.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(TbsimProcessTest, HelpShowsTheOptionsAndHowTimesAreMade)
{
    const TProcessResult r = Tbsim({"--help"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_TRUE(r.Output.starts_with("usage: tbsim --folder DIR [--create [--overwrite]] [--tasks LIST]"));
    for (const char* part : {"--rate N", "--seed N", "--duration SECONDS", "--steps N", "--step ",
                             "starts at 2024-06-03 08:00:00", "local wall clock", "Exit codes: 0 done"})
        EXPECT_NE(r.Output.find(part), std::string::npos) << part;
    EXPECT_EQ(r.Errors, "");
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(TbsimProcessTest, VersionPrintsOneLineAndTouchesNothing)
{
    const TProcessResult r = Tbsim({"--version"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Output, "tbsim " VELMO_VERSION "\n");
    EXPECT_EQ(r.Errors, "");
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(TbsimProcessTest, FaultyOptionsEndWithCode2AndTouchNothing)
{
    // No options at all, a rate of zero, a task range that runs backwards and an unknown option.
    // The last three name a real folder and ask for --create, so the empty folder at the end shows
    // that the options are judged before a file is made.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"--folder", Dir.Folder(), "--create", "--rate", "0"},
        {"--folder", Dir.Folder(), "--create", "--tasks", "3-1"},
        {"--folder", Dir.Folder(), "--create", "--frobnicate"},
    };
    for (const auto& args : cases) {
        const TProcessResult r = Tbsim(args);
        EXPECT_EQ(r.ExitCode, 2) << r.Errors;
        EXPECT_EQ(r.Output, "");
        EXPECT_TRUE(r.Errors.starts_with("tbsim: ")) << r.Errors;
        EXPECT_TRUE(r.Errors.ends_with("\nTry 'tbsim --help'.\n")) << r.Errors;
    }
    EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(TbsimProcessTest, FileProblemsEndWithCode1)
{
    const std::string missing = (Dir.Path() / "none").string();
    TProcessResult r = Tbsim({"--folder", missing, "--create"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Errors, "tbsim: " + missing + ": no such folder (tbsim never creates one)\n");
    EXPECT_FALSE(std::filesystem::exists(missing));

    // Now the folder exists but holds no database. Without --create the run has to stop and leave
    // the folder empty.
    r = Tbsim({"--folder", Dir.Folder(), "--steps", "3"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Errors, "tbsim: " + Folder.Database() + ": File not found (--create makes one)\n");
    EXPECT_EQ(FilesInFolder(), 0u);

    // Zero steps make the files without playing anything, which gives the cases below a database
    // to start from.
    ASSERT_EQ(Tbsim({"--folder", Dir.Folder(), "--create", "--steps", "0"}).ExitCode, 0);
    auto bytes = ReadBytes(Folder.Database());
    // This byte marks the file: if the refused --create below wrote the database anew, the
    // comparison with `bytes` would show it.
    bytes[ActivityDataOffset] = 0x6C;
    WriteBytes(Folder.Database(), bytes);
    r = Tbsim({"--folder", Dir.Folder(), "--create", "--steps", "3"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Errors, "tbsim: " + Folder.Database() + ": exists already (--overwrite replaces it)\n");
    EXPECT_EQ(ReadBytes(Folder.Database()), bytes);

    // The size is stored with its low byte first, so 1024 is 00 04. Putting 02 in the second byte
    // makes it 0x0200, and the header no longer fits.
    bytes[HeaderField::RecordSize + 1] = 0x02; // 512
    WriteBytes(Folder.Database(), bytes);
    r = Tbsim({"--folder", Dir.Folder(), "--steps", "3", "--rate", "1000"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Errors, "tbsim: " + Folder.Database() + ": not an activity database (the header is not the standard one)\n");
    EXPECT_EQ(ReadBytes(Folder.Database()), bytes);
    // The database and one history file for each direction, all from the --steps 0 run. The
    // refused runs added nothing.
    EXPECT_EQ(FilesInFolder(), 3u);
}

TEST_F(TbsimProcessTest, ASeededRunWritesWhatThePlayerWritesWithTheSteppedClock)
{
    const TProcessResult r =
        Tbsim({"--folder", Dir.Path().string(), "--create", "--seed", "9", "--tasks", "1-3", "--steps", "40",
               "--rate", "1000"});
    ASSERT_EQ(r.ExitCode, 0) << r.Errors;
    const auto lines = Lines(r.Output);
    // The heading and one line for each of the 40 steps.
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "tbsim: seed 9, 3 task(s) in " + Folder.Path());
    EXPECT_TRUE(lines[1].starts_with("task ")) << lines[1];
    EXPECT_NE(lines[1].find(" #1: Active "), std::string::npos) << lines[1];

    // The same seed, tasks and number of steps are played here without a process. The rate has no
    // counterpart in this replay, so equal bytes also show that it sets the pace only and has no
    // part in what is written.
    TTempDir other;
    const TSimFolder folder(other.Folder());
    TSteppedClock clock = SeededRunClock();
    // The files are made with the clock's time before the first step. Making them later, or from
    // another clock, could give other bytes than tbsim's.
    ASSERT_TRUE(CreateSimFiles(folder, false, UnixToDateTime(clock.Now()), 1).Ok());
    TScenarioPlayer player(folder, {1, 2, 3}, 9, clock);
    for (int i = 0; i < 40; ++i) {
        TStepReport report;
        ASSERT_TRUE(player.Step(report).Ok());
    }
    EXPECT_EQ(ReadBytes(Folder.Database()), ReadBytes(folder.Database()));
    for (const THistoryDirection direction : {THistoryDirection::Inbound, THistoryDirection::Outbound})
        EXPECT_EQ(ReadBytes(Folder.History(direction)), ReadBytes(folder.History(direction)));
}

TEST_F(TbsimProcessTest, WithoutASeedTheTimesComeFromTheWallClock)
{
    const TDateTime clock = LocalNow();
    // Taken before tbsim starts, so no time of the run can be earlier. The lower bound includes
    // equality because the run may write within the same second.
    const std::uint32_t before = PackTimeStamp(clock);
    ASSERT_EQ(Tbsim({"--folder", Dir.Folder(), "--create", "--tasks", "6", "--steps", "3", "--rate", "1000"}).ExitCode, 0);
    const auto bytes = ReadBytes(Folder.Database());
    TActivityRecord record;
    std::copy_n(bytes.begin() + RecordOffset(256, 1024, 6), ActivityRecordSize, record.Bytes.begin());
    EXPECT_GE(record.UpdateTime(), before);
    // The stamps count seconds, so this allows the run ten minutes, enough for a slow machine but
    // far too little for a fixed start time to pass by chance.
    EXPECT_LT(record.UpdateTime(), before + 600);
    EXPECT_EQ(Index()[6].ChangeCounter, 3u);
}

TEST_F(TbsimProcessTest, StepModePlaysOneStepPerEnterUntilTheInputEnds)
{
    const TProcessResult r = Tbsim({"--folder", Dir.Folder(), "--create", "--step", "--tasks", "0,9"}, "\n\n\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors;
    EXPECT_EQ(Lines(r.Output).size(), 4u);
    const auto index = Index();
    // Three Enters play three steps, but which of the two tasks a step falls on is left open, so
    // only the sum is checked.
    EXPECT_EQ(index[0].ChangeCounter + index[9].ChangeCounter, 3u);
}

TEST_F(TbsimProcessTest, ARunThatExistsAlreadyGoesOnFromItsCounters)
{
    ASSERT_EQ(Tbsim({"--folder", Dir.Folder(), "--create", "--tasks", "4", "--steps", "5", "--rate", "1000"}).ExitCode, 0);
    ASSERT_EQ(Tbsim({"--folder", Dir.Folder(), "--tasks", "4", "--steps", "5", "--rate", "1000"}).ExitCode, 0);
    // Five steps of each run, all on task 4. Had the second run started from zero, the counter
    // would not reach 10.
    EXPECT_EQ(Index()[4].ChangeCounter, 10u);
}

TEST_F(TbsimProcessTest, AnInterruptEndsTheRunAfterTheStepInHand)
{
    // The files are made here and not by the child, so that Index() finds a whole database from
    // its first call, even before the child has done anything.
    ASSERT_TRUE(CreateSimFiles(Folder, false, {2024, 1, 1, 0, 0, 0}, 1).Ok());
    const pid_t pid = StartTogether(1, TBSIM_PATH, {"--folder", Dir.Folder(), "--tasks", "1-2", "--rate", "200"},
                                    {"LANG=C.UTF-8"})
                          .front();
    // Waits until five steps are written, so that the signal comes in the middle of a run. The
    // bound of 1000 rounds of 10 ms, about ten seconds, keeps the test from hanging if no step
    // ever comes.
    for (int i = 0; i < 1000 && Index()[1].ChangeCounter + Index()[2].ChangeCounter < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(pid, SIGINT);
    // Code 0 means that tbsim took the signal as a request to end and finished by itself.
    EXPECT_EQ(WaitProcess(pid), 0);

    const auto bytes = ReadBytes(Folder.Database());
    for (const std::uint8_t task : {1, 2}) {
        TActivityRecord record;
        std::copy_n(bytes.begin() + RecordOffset(256, 1024, task), ActivityRecordSize, record.Bytes.begin());
        // The state stands in two places, the record and the index entry. Both must tell the same,
        // which would fail if the run had ended between the two writes.
        EXPECT_EQ(record.State(), Index()[task].Status) << "entry and record of task " << int(task) << " match";
    }
    EXPECT_EQ(FilesInFolder(), 3u);
}

TEST(SimRun, AStepRunEndsWhenTheInputEnds)
{
    TTempDir dir;
    std::istringstream in("\n\n");
    std::ostringstream out, err;
    // The flag stays 0 for the whole call, so the end of the input is what ends this run.
    const volatile std::sig_atomic_t stop = 0;
    EXPECT_EQ(RunSimulation({"--folder", dir.Folder(), "--create", "--seed", "2", "--step"}, in, out, err, stop), 0);
    // The heading and two steps, one for each newline in the input.
    EXPECT_EQ(Lines(out.str()).size(), 3u);
    EXPECT_EQ(err.str(), "");
}

// The demo's start: a day of history in both files, and every task in a session at once,
// long before the rate would step a second one.
TEST_F(TbsimProcessTest, ABusyStartWithADayOfHistoryShowsWorkFromTheFirstSecond)
{
    const TProcessResult r = Tbsim({"--folder", Dir.Folder(), "--create", "--seed", "5", "--tasks", "1-4", "--busy",
                                    "--history-day", "--rate", "0.01", "--duration", "3"});
    ASSERT_EQ(r.ExitCode, 0) << r.Errors;
    // The opening round of four and the first timed step; the next would be due after 100 s.
    EXPECT_EQ(Lines(r.Output).size(), 1u + 5u) << r.Output;
    const auto index = Index();
    for (const std::uint8_t task : {1, 2, 3, 4}) {
        EXPECT_GE(index[task].ChangeCounter, 1u) << int(task);
        // Both bits have to be set. Comparing with the mask, and not just with zero, keeps a task
        // that is active without a session from passing.
        EXPECT_EQ(index[task].Status & (stActive | stSession), stActive | stSession) << int(task);
    }

    const TSteppedClock clock = SeededRunClock();
    for (const THistoryDirection direction : {THistoryDirection::Inbound, THistoryDirection::Outbound}) {
        const auto bytes = ReadBytes(Folder.History(direction));
        // The file starts with one block of the size of a record, followed by the day's entries,
        // which is why the loop below counts from 1.
        ASSERT_EQ(bytes.size(), (1u + SessionsPerDay) * HistoryRecordSize);
        // A day before the start of the seeded clock. The first entry must be later than this and
        // each following one later than its predecessor, while all stay before the start itself.
        std::uint32_t last = clock.Now() - 24 * 60 * 60;
        for (int entry = 1; entry <= SessionsPerDay; ++entry) {
            THistoryRecord record;
            std::copy_n(bytes.begin() + entry * HistoryRecordSize, HistoryRecordSize, record.Bytes.begin());
            const auto end = record.EndTime();
            // Has to be an ASSERT, since the next line reads the value and an entry may have no
            // valid end time.
            ASSERT_TRUE(end.has_value());
            const std::uint32_t at = PackTimeStamp(*end);
            EXPECT_GT(at, last) << "entry " << entry << " is newer than the one before";
            EXPECT_LT(at, clock.Now());
            EXPECT_GE(record.Task(), 1);
            EXPECT_LE(record.Task(), 4);
            last = at;
        }
    }
}
