/*
 * Runs the built tbpost program as a child process and judges it by exit code, printed text and
 * the bytes left in the database. In these runs 0 means done, 255 a request refused for its
 * arguments or TASK, and 254 a failure on the database itself. A successful post prints nothing
 * unless VERBOSE stands before the command. The last tests confront the program with a full disk,
 * a FIFO in the file's place and many runs at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "activity/ActivityLayout.h"
#include "support/DatabaseFile.h"
#include "support/FileSizeLimit.h"
#include "support/RunProcess.h"

namespace {

const std::string Banner = "TBPOST 1.00; Simple activity monitor interface\n"
                           "Posts a program's activity into the Tollbrook activity database.\n\n";

class TbpostProcessTest : public ::testing::Test {
protected:
    static TProcessResult Tbpost(const std::vector<std::string>& args, const char* task = "3")
    {
        // With a UTF-8 locale the child reads the two bytes C3 A9 in a name as one character,
        // which is then stored as the single byte 0x82.
        std::vector<std::string> environment{"LANG=C.UTF-8"};
        if (task)
            environment.push_back(std::string("TASK=") + task);
        return RunProcess(TBPOST_PATH, args, environment);
    }

    TDatabaseFile File;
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

TEST_F(TbpostProcessTest, HelpAndVersionNeedNoTaskAndEndWithZero)
{
    const TProcessResult help = Tbpost({"--help"}, nullptr);
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Output.starts_with(Banner + "usage:\n")) << help.Output;
    // Help is the usage text continued: where the usage ends after the TASK sentence, a blank line
    // and the exit codes follow.
    EXPECT_NE(help.Output.find("environment variable \"TASK\".\n\nExit codes: 0 the record was written; 254"),
              std::string::npos);

    const TProcessResult version = Tbpost({"--version"}, nullptr);
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output, "tbpost " VELMO_VERSION "\n");
}

TEST_F(TbpostProcessTest, RefusedRunsWriteNothing)
{
    struct Case {
        std::vector<std::string> Args;
        const char* Task;
        std::string Output;
    };
    const std::string folder = File.Folder();
    // The program adds a newline to each message; the one for a missing TASK already has its own,
    // hence two. BOGUS with "7 " shows that TASK is judged before the command.
    const Case cases[] = {
        {{folder, "STOP"}, nullptr, "No TASK environment setting found!\n\n"},
        {{folder, "STOP"}, "", "No TASK environment setting found!\n\n"},
        {{folder, "BOGUS"}, "7 ", "TASK environment setting must be 0-255!\n"},
        {{folder, "VERBOSE"}, "1", "<command> must be START or STOP!\n"},
        {{folder, "START"}, "1", "<program_name_and_version> must be specified!\n"},
        {{folder, "START", "12345678901234567890"}, "1",
         "Maximum length of <program_name_and_version> is 19 characters!\n"},
    };
    const auto before = File.Bytes();
    for (const Case& c : cases) {
        const TProcessResult r = Tbpost(c.Args, c.Task);
        EXPECT_EQ(r.ExitCode, 255) << c.Output;
        EXPECT_EQ(r.Output, c.Output);
    }
    EXPECT_EQ(File.Bytes(), before);
}

TEST_F(TbpostProcessTest, VerboseStartReportsEachStep)
{
    const TProcessResult r = Tbpost({File.Dir().Path().string(), "verbose", "start", "MyProg_1.0"}, "$FF");
    EXPECT_EQ(r.ExitCode, 0);
    // The path was given without a final slash, and the report shows it with one added.
    EXPECT_EQ(r.Output, Banner +
                            "Task number ............ 255\n"
                            "ACTMONDB.TB location ... " + File.Folder() + "\n"
                            "Program name ........... \"MyProg 1.0\"\n"
                            "Program message ........ <none>\n"
                            "\nACTMONDB.TB updated\n");
    EXPECT_EQ(File.Entry(255), (TActivityIndexEntry{1, stExternalProgram}));
}

TEST_F(TbpostProcessTest, QuietStartAndStop)
{
    TProcessResult r = Tbpost({File.Folder(), "START", "Caf\xC3\xA9", "Packing_mail", "ignored"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Output, "");
    EXPECT_EQ(File.Entry(3), (TActivityIndexEntry{1, stExternalProgram | stExternalText}));
    const auto bytes = File.Bytes();
    const std::size_t record = RecordOffset(256, 1024, 3);
    // The length byte at 28 bounds the text; the name at 1004 has none and is read up to its zero
    // byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[record + 29]), bytes[record + 28]), "Packing mail");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[record + 1004])), "Caf\x82");

    r = Tbpost({File.Folder(), "stop", "VERBOSE"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Output, "");
    EXPECT_EQ(File.Entry(3), (TActivityIndexEntry{2, 0}));
}

TEST_F(TbpostProcessTest, DatabaseFailuresExitWith254)
{
    std::filesystem::create_directory(File.Dir().Path() / "empty");
    const std::string empty = File.Folder() + "empty/";
    TProcessResult r = Tbpost({empty, "START", "Prog"});
    EXPECT_EQ(r.ExitCode, 254);
    EXPECT_EQ(r.Output, "\n" + empty + "ACTMONDB.TB: File not found\n");
    EXPECT_FALSE(std::filesystem::exists(File.Dir().Path() / "empty" / "ACTMONDB.TB"));

    // The size is right and only the content wrong, so the run gets past reading and fails on the
    // format check.
    WriteBytes(File.FileName(), std::vector<std::uint8_t>(ActivityFileSize, 'x'));
    r = Tbpost({File.Folder(), "VERBOSE", "STOP"});
    EXPECT_EQ(r.ExitCode, 254);
    EXPECT_TRUE(r.Output.ends_with("ACTMONDB.TB location ... " + File.Folder() + "\n\n" + File.FileName() + ": Invalid format\n"));
}

// The limit is inherited by the child, so tbpost meets a disk that fills under the record.
TEST_F(TbpostProcessTest, FullDiskFailsWithoutATraceAndLaterRunsSucceed)
{
    File.Recreate(ActivityDataOffset);
    const std::vector<std::uint8_t> before = File.Bytes();
    {
        // Record 3 begins 3 * 1024 bytes after the data offset, so the limit lets through only its
        // first 10 bytes. The braces end this object's life before the second run, which needs the
        // whole record written.
        const TFileSizeLimit fullDisk(ActivityDataOffset + 3 * ActivityRecordSize + 10);
        const TProcessResult r = Tbpost({File.Folder(), "START", "Prog"});
        EXPECT_EQ(r.ExitCode, 254);
        EXPECT_EQ(r.Output, "\n" + File.FileName() + ": Write error\n");
    }
    EXPECT_EQ(File.Bytes(), before);
    const TProcessResult again = Tbpost({File.Folder(), "START", "Prog"});
    EXPECT_EQ(again.ExitCode, 0) << again.Output;
    EXPECT_EQ(File.Entry(3).ChangeCounter, 1u);
}

// Opened without blocking and refused: a FIFO would hold tbpost in its first read for ever.
TEST_F(TbpostProcessTest, FifoInPlaceOfTheDatabaseIsADevice)
{
    // mkfifo fails on an existing name, so the regular file has to go first.
    std::filesystem::remove(File.FileName());
    ASSERT_EQ(::mkfifo(File.FileName().c_str(), 0600), 0);
    const TProcessResult r = Tbpost({File.Folder(), "STOP"});
    EXPECT_EQ(r.ExitCode, 254);
    EXPECT_EQ(r.Output, "\n" + File.FileName() + ": File is device\n");
}

TEST_F(TbpostProcessTest, SimultaneousPostsToOneTaskAreAllCounted)
{
    constexpr int Runs = 64;
    // Each run has to read the counter, add one and write it back. If two did so unlocked, both
    // could write the same value and the total would fall short of 64. Waiting for every child
    // comes first, as the count is final only then.
    for (pid_t pid : StartTogether(Runs, TBPOST_PATH, {File.Folder(), "START", "Prog"}, {"TASK=12"}))
        EXPECT_EQ(WaitProcess(pid), 0);
    EXPECT_EQ(File.Entry(12).ChangeCounter, static_cast<std::uint32_t>(Runs));
}
