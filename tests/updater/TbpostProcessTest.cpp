#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "activity/ActivityLayout.h"
#include "support/FileSizeLimit.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace {

const std::string Banner = "TBPOST 1.00; Simple activity monitor interface\n"
                           "Posts a program's activity into the Tollbrook activity database.\n\n";

class TbpostProcessTest : public ::testing::Test {
protected:
    void SetUp() override { WriteEmptyDatabase(FileName(), ActivityFileSize); }

    std::string FileName() const { return Dir.Folder() + "ACTMONDB.TB"; }

    static TProcessResult Tbpost(const std::vector<std::string>& args, const char* task = "3")
    {
        std::vector<std::string> environment{"LANG=C.UTF-8"};
        if (task)
            environment.push_back(std::string("TASK=") + task);
        return RunProcess(TBPOST_PATH, args, environment);
    }

    TActivityIndexEntry Entry(std::uint32_t task) const
    {
        return TActivityIndexEntry::Decode(&ReadBytes(FileName())[IndexEntryOffset(task)]);
    }

    TTempDir Dir;
};

} // namespace

TEST_F(TbpostProcessTest, NoArgumentsShowsTheUsage)
{
    const TProcessResult r = Tbpost({});
    EXPECT_EQ(r.ExitCode, 255);
    EXPECT_EQ(r.Output.rfind(Banner + "usage:\n\ntbpost <path to ACTMONDB.TB> [VERBOSE] <command> [<parameters>]\n", 0), 0u);
    EXPECT_NE(r.Output.find("\n  START <program_name_and_version> [<activity_info>]\n\n  or\n\n  STOP\n\n\n"),
              std::string::npos);
    EXPECT_TRUE(r.Output.ends_with("The task number is retrieved from the environment variable \"TASK\".\n"));
}

TEST_F(TbpostProcessTest, RefusedRunsWriteNothing)
{
    struct Case {
        std::vector<std::string> Args;
        const char* Task;
        std::string Output;
    };
    const std::string folder = Dir.Folder();
    const Case cases[] = {
        {{folder, "STOP"}, nullptr, "No TASK environment setting found!\n\n"},
        {{folder, "STOP"}, "", "No TASK environment setting found!\n\n"},
        {{folder, "BOGUS"}, "7 ", "TASK environment setting must be 0-255!\n"},
        {{folder, "VERBOSE"}, "1", "<command> must be START or STOP!\n"},
        {{folder, "START"}, "1", "<program_name_and_version> must be specified!\n"},
        {{folder, "START", "12345678901234567890"}, "1",
         "Maximum length of <program_name_and_version> is 19 characters!\n"},
    };
    const auto before = ReadBytes(FileName());
    for (const Case& c : cases) {
        const TProcessResult r = Tbpost(c.Args, c.Task);
        EXPECT_EQ(r.ExitCode, 255) << c.Output;
        EXPECT_EQ(r.Output, c.Output);
    }
    EXPECT_EQ(ReadBytes(FileName()), before);
}

TEST_F(TbpostProcessTest, VerboseStartReportsEachStep)
{
    const TProcessResult r = Tbpost({Dir.Path().string(), "verbose", "start", "MyProg_1.0"}, "$FF");
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Output, Banner +
                            "Task number ............ 255\n"
                            "ACTMONDB.TB location ... " + Dir.Folder() + "\n"
                            "Program name ........... \"MyProg 1.0\"\n"
                            "Program message ........ <none>\n"
                            "\nACTMONDB.TB updated\n");
    EXPECT_EQ(Entry(255), (TActivityIndexEntry{1, stExternalProgram}));
}

TEST_F(TbpostProcessTest, QuietStartAndStop)
{
    TProcessResult r = Tbpost({Dir.Folder(), "START", "Caf\xC3\xA9", "Packing_mail", "ignored"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Output, "");
    EXPECT_EQ(Entry(3), (TActivityIndexEntry{1, stExternalProgram | stExternalText}));
    const auto bytes = ReadBytes(FileName());
    const std::size_t record = RecordOffset(256, 1024, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[record + 29]), bytes[record + 28]), "Packing mail");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[record + 1004])), "Caf\x82");

    r = Tbpost({Dir.Folder(), "stop", "VERBOSE"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Output, "");
    EXPECT_EQ(Entry(3), (TActivityIndexEntry{2, 0}));
}

TEST_F(TbpostProcessTest, DatabaseFailuresExitWith254)
{
    std::filesystem::create_directory(Dir.Path() / "empty");
    const std::string empty = Dir.Folder() + "empty/";
    TProcessResult r = Tbpost({empty, "START", "Prog"});
    EXPECT_EQ(r.ExitCode, 254);
    EXPECT_EQ(r.Output, "\n" + empty + "ACTMONDB.TB: File not found\n");
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "empty" / "ACTMONDB.TB"));

    WriteBytes(FileName(), std::vector<std::uint8_t>(ActivityFileSize, 'x'));
    r = Tbpost({Dir.Folder(), "VERBOSE", "STOP"});
    EXPECT_EQ(r.ExitCode, 254);
    EXPECT_TRUE(r.Output.ends_with("ACTMONDB.TB location ... " + Dir.Folder() + "\n\n" + FileName() + ": Invalid format\n"));
}

// The limit is inherited by the child, so tbpost meets a disk that fills under the record.
TEST_F(TbpostProcessTest, FullDiskFailsWithoutATraceAndLaterRunsSucceed)
{
    WriteEmptyDatabase(FileName(), ActivityDataOffset);
    const std::vector<std::uint8_t> before = ReadBytes(FileName());
    {
        const TFileSizeLimit fullDisk(ActivityDataOffset + 3 * ActivityRecordSize + 10);
        const TProcessResult r = Tbpost({Dir.Folder(), "START", "Prog"});
        EXPECT_EQ(r.ExitCode, 254);
        EXPECT_EQ(r.Output, "\n" + FileName() + ": Write error\n");
    }
    EXPECT_EQ(ReadBytes(FileName()), before);
    const TProcessResult again = Tbpost({Dir.Folder(), "START", "Prog"});
    EXPECT_EQ(again.ExitCode, 0) << again.Output;
    EXPECT_EQ(Entry(3).ChangeCounter, 1u);
}

// Opened without blocking and refused: a FIFO would hold tbpost in its first read for ever.
TEST_F(TbpostProcessTest, FifoInPlaceOfTheDatabaseIsADevice)
{
    std::filesystem::remove(FileName());
    ASSERT_EQ(::mkfifo(FileName().c_str(), 0600), 0);
    const TProcessResult r = Tbpost({Dir.Folder(), "STOP"});
    EXPECT_EQ(r.ExitCode, 254);
    EXPECT_EQ(r.Output, "\n" + FileName() + ": File is device\n");
}

TEST_F(TbpostProcessTest, SimultaneousPostsToOneTaskAreAllCounted)
{
    constexpr int Runs = 64;
    for (pid_t pid : StartTogether(Runs, TBPOST_PATH, {Dir.Folder(), "START", "Prog"}, {"TASK=12"}))
        EXPECT_EQ(WaitProcess(pid), 0);
    EXPECT_EQ(Entry(12).ChangeCounter, static_cast<std::uint32_t>(Runs));
}
