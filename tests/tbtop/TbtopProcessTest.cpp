/*
 * Starts the real tbtop without a terminal and checks what it prints as a table, as JSON and as a
 * stream of changes, and how it ends. The fixture writes a database with two tasks, 3 in a session
 * and 7 running a program, and the tests expect just these two unless they add or change one. JSON
 * is read through jq, so that program must be installed. The follow test sets up its own pipe and
 * child process, since it has to read the output while tbtop is still running.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "activity/ActivityLayout.h"
#include "support/DatabaseFile.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace {

// PATH is passed on because jq is looked up through it. getenv gives null when PATH is not set,
// and a std::string must not be made from null, hence the fallback.
std::vector<std::string> Environment()
{
    const char* path = std::getenv("PATH");
    return {"LANG=C.UTF-8", std::string("PATH=") + (path ? path : "/usr/bin:/bin"), "HOME=/nonexistent"};
}

TProcessResult Tbtop(const std::vector<std::string>& args)
{
    return RunProcess(TBTOP_PATH, args, Environment());
}

// jq's answer to `filter` over the JSON text.
std::string Jq(const std::string& filter, const std::string& json)
{
    // With -r jq prints strings without JSON quotes, and it ends its answer with a newline, so the
    // expected texts have one too. Text that is not valid JSON makes jq fail, and the exit code
    // reports it.
    const TProcessResult result = RunProcess("/usr/bin/env", {"jq", "-r", filter}, Environment(), json);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    return result.Output;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The quotes in the system name have to be escaped in JSON and shown as they are in the table. The
// 5000 bytes appear as 5 Kb there but in full in the JSON record.
TActivityRecord SessionRecord()
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(stActive | stSession);
    record.SetActivityCode(1004);
    record.SetActivityText("a.pkt");
    record.SetSessionFlags(sessEMSI | sessOutbound);
    record.SetSessionStart(1000);
    record.SetRemoteSystem("Hub \"North\"");
    record.SetFilesSent(2);
    record.SetBytesSent(5000);
    return record;
}

TActivityRecord ProgramRecord()
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(stActive | stExternalProgram | stExternalText);
    record.SetActivityText("Packing mail");
    record.SetProgramName("Pack 1.0");
    return record;
}

class TbtopProcessTest : public ::testing::Test {
protected:
    // The index entry of task 3 has stMailWaiting in addition to the state in its record. That
    // alone turns on the mail indicator the JSON test expects.
    void SetUp() override
    {
        WriteEmptyDatabase(Database(), ActivityFileSize);
        WriteTask(Database(), 3, SessionRecord(), stActive | stSession | stMailWaiting);
        WriteTask(Database(), 7, ProgramRecord(), stActive | stExternalProgram | stExternalText);
    }

    [[nodiscard]] std::filesystem::path Database() const { return Dir.Path() / "ACTMONDB.TB"; }

    TTempDir Dir;
};

} // namespace

TEST_F(TbtopProcessTest, OncePrintsTheTableOfTheWrittenTasks)
{
    const TProcessResult result = Tbtop({"--folder", Dir.Folder(), "--once"});
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    const auto lines = Lines(result.Output);
    ASSERT_EQ(lines.size(), 3u) << result.Output;
    // rfind with position 0 can match only at the start of the line, so a result of 0 means that
    // the line starts with this text.
    EXPECT_EQ(lines[0].rfind("Tsk  State", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("  3  EMSI Session (Outbound)", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("2/5 Kb"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("Remote: Hub \"North\""), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("  7  Pack 1.0", 0), 0u) << lines[2];
}

TEST_F(TbtopProcessTest, JsonCarriesTheRowsTheRecordsAndTheIndicators)
{
    const TProcessResult result = Tbtop({"--folder", Dir.Folder(), "--json"});
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(Jq("[.indicators.mail, .indicators.fax, .indicators.undial, .counts.session, .counts.busy] | @csv",
                 result.Output),
              "true,false,false,1,1\n");
    EXPECT_EQ(Jq(".database", result.Output), Dir.Folder() + "ACTMONDB.TB\n");
    // @tsv puts a tab between the cells, so the empty program of task 3 leaves two tabs in a row.
    // The status is an unsigned number: 3221225473 is 0xC0000001 and would come out negative if it
    // were printed as a signed 32-bit value.
    EXPECT_EQ(Jq(".tasks[] | [.task, .state, .detail, .program, .colour, .record.bytes_sent, .record.files_sent,"
                 " .record.status, .record.activity_text] | @tsv",
                 result.Output),
              "3\tEMSI Session (Outbound)\tRemote: Hub \"North\"\t\tsession\t5000\t2\t131077\ta.pkt\n"
              "7\tPack 1.0\tPack 1.0\tPack 1.0\tprogram\t0\t0\t3221225473\tPacking mail\n");

    const TProcessResult all = Tbtop({"--folder", Dir.Folder(), "--json", "--all"});
    // With --all the tasks that were never written are listed as well, so the position in the
    // array is the task number and task 0 reads as inactive.
    EXPECT_EQ(Jq(".tasks | length", all.Output), "256\n");
    EXPECT_EQ(Jq(".tasks[0].state", all.Output), "Inactive\n");
}

TEST_F(TbtopProcessTest, ADatabaseThatCannotBeOpenedEndsWith1AndTheFileLayersText)
{
    // The folder exists but is empty, which gives another message than the missing folder in the
    // next case.
    TTempDir empty;
    const TProcessResult missing = Tbtop({"--folder", empty.Folder(), "--once"});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Errors, "tbtop: " + empty.Folder() + "ACTMONDB.TB: File not found\n");
    EXPECT_EQ(missing.Output, "");

    // This name has no slash at its end, yet the message shows "gone/ACTMONDB.TB": tbtop has to
    // put the separator in itself.
    const TProcessResult noFolder = Tbtop({"--folder", empty.Folder() + "gone", "--json"});
    EXPECT_EQ(noFolder.ExitCode, 1);
    EXPECT_EQ(noFolder.Errors, "tbtop: " + empty.Folder() + "gone/ACTMONDB.TB: Path not found\n");

    auto bytes = ReadBytes(Database());
    // The high byte of the size, as the low one comes first: 0x0800 is 2048.
    bytes[56] = 0x08; // a record size of 2048
    WriteBytes(Database(), bytes);
    const TProcessResult foreign = Tbtop({"--folder", Dir.Folder(), "--once"});
    EXPECT_EQ(foreign.ExitCode, 1);
    EXPECT_EQ(foreign.Errors, "tbtop: " + Dir.Folder() + "ACTMONDB.TB: Invalid format\n");

    // The first 100 bytes still contain the wrong record size from above. The answer is a read
    // error all the same, so a header that is too short is reported before its contents are
    // judged.
    WriteBytes(Database(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 100));
    const TProcessResult shortHeader = Tbtop({"--folder", Dir.Folder(), "--once"});
    EXPECT_EQ(shortHeader.ExitCode, 1);
    EXPECT_EQ(shortHeader.Errors, "tbtop: " + Dir.Folder() + "ACTMONDB.TB: Read error\n");
}

TEST_F(TbtopProcessTest, WrongOptionsEndWith2AndHelpWith0)
{
    // An option that is not known, one that lacks its value, and two modes that cannot go
    // together.
    const std::vector<std::vector<std::string>> wrong{{"--bogus"}, {"--folder"}, {"--once", "--follow"}};
    for (const auto& args : wrong) {
        const TProcessResult result = Tbtop(args);
        EXPECT_EQ(result.ExitCode, 2) << args.front();
        EXPECT_NE(result.Errors.find("tbtop --help"), std::string::npos) << result.Errors;
    }
    const TProcessResult help = Tbtop({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_EQ(help.Output.rfind("Usage: tbtop", 0), 0u);
    const TProcessResult version = Tbtop({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Output, "tbtop " VELMO_VERSION "\n");
}

TEST_F(TbtopProcessTest, SettingsFileNamesTheDatabaseWithoutTheFolderOption)
{
    TTempDir settings;
    // The folder is written without a slash at its end. In the call below, /I and the folder of
    // the settings file form a single argument.
    WriteText(settings.Path() / "TBVELMO.INI", "[Directories]\nDatabase=" + Dir.Path().string() + "\n");
    const TProcessResult result = Tbtop({"/I" + settings.Folder(), "--json"});
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(Jq(".tasks | map(.task) | @csv", result.Output), "3,7\n");
}

// --follow --json: every task as it stands, then a line for each change, until ended.
TEST_F(TbtopProcessTest, FollowPrintsEveryTaskThenEachChangeUntilEnded)
{
    // RunProcess hands back a finished result, but here the lines must be read while tbtop runs,
    // so the pipe and the child are made by hand.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // Once the pipe is the standard output, both original descriptors are closed, so that
        // standard output is the child's only hold on it.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(TBTOP_PATH, TBTOP_PATH, "--follow", "--json", "--folder", Dir.Folder().c_str(), nullptr);
        // Reached only if execl fails. _exit ends the copy at once, without the exit handlers and
        // stream buffers it shares with the test program.
        _exit(127);
    }
    // The parent must give up its writing end. While it is open, a read would wait for ever
    // instead of seeing the end of the output after tbtop has ended.
    close(out[1]);
    std::FILE* lines = fdopen(out[0], "r");
    // fgets waits for a whole line, so the test needs no sleeps, but tbtop has to send out each
    // line at once and not hold it back in a buffer.
    const auto nextTask = [lines]() {
        char line[8192];
        EXPECT_NE(std::fgets(line, sizeof line, lines), nullptr);
        return Jq("[.task, .state] | @tsv", line);
    };
    EXPECT_EQ(nextTask(), "3\tEMSI Session (Outbound)\n");
    EXPECT_EQ(nextTask(), "7\tPack 1.0\n");

    // tbpost takes the task from its environment and the folder and command as arguments. Only
    // task 7 changes, so the next line must be about 7 and not repeat task 3.
    const TProcessResult post = RunProcess(TBPOST_PATH, {Dir.Folder(), "STOP"}, {"TASK=7"});
    ASSERT_EQ(post.ExitCode, 0) << post.Output;
    EXPECT_EQ(nextTask(), "7\tInactive\n");
    // Task 200 was not among those printed at the start. Its first write has to bring a line of
    // its own.
    TActivityRecord waiting;
    waiting.SetFingerprint(ActivityFingerprint);
    waiting.SetState(stActive | stWaiting);
    WriteTask(Database(), 200, waiting, stActive | stWaiting);
    EXPECT_EQ(nextTask(), "200\tWaiting\n");

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // True only if tbtop ended by itself. A process killed by the signal would make WIFEXITED
    // false, and its exit code would have no meaning.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Closes the descriptor too, as fdopen handed out[0] over to the stream.
    std::fclose(lines);
}
