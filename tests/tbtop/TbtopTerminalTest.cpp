/*
 * Drives the full-screen tbtop like a user at a terminal: it runs in a tmux pane, gets keys
 * through tmux, and its screen is read back as text. The fixture makes the database with tbsim,
 * starts the session and waits until the key line is on the last row, so that a test begins with a
 * drawn screen. Changes come from tbsim and tbpost running beside it. As the screen follows with a
 * delay, tests poll with WaitFor, which leaves the screen it saw last in Last for the checks and
 * failure messages after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/RunProcess.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// tmux puts its socket below TMUX_TMPDIR, so the server's files lie in the test's own folder and
// go with it.
std::vector<std::string> Environment(const TTempDir& dir)
{
    const char* path = std::getenv("PATH");
    return {"LANG=C.UTF-8", std::string("PATH=") + (path ? path : "/usr/bin:/bin"), "HOME=/nonexistent",
            "TMUX_TMPDIR=" + dir.Path().string()};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// The real tbtop in a detached tmux session of its own server; the pane's text is the screen.
class TbtopTerminalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Run(TBSIM_PATH, {"--folder", Dir.Folder(), "--create", "--steps", "0"}).ExitCode, 0);
        // The shell writes tbtop's exit code to a file when tbtop has ended. A detached session
        // gives the test no other direct way to learn the code.
        const std::string command = std::string(TBTOP_PATH) + " --folder " + Dir.Folder() + "; echo $? > " +
                                    (Dir.Path() / "exit-code").string();
        ASSERT_EQ(Tmux({"new-session", "-d", "-s", "top", "-x", "100", "-y", "30", command}).ExitCode, 0);
        const auto started = [](const auto& screen) {
            return screen.size() == 30 && screen[29].find("q quit") != std::string::npos;
        };
        ASSERT_TRUE(WaitFor(started, 5s)) << Dump();
    }
    // Ends only the server behind this test's socket. The result is not looked at, because the
    // server may already be gone once tbtop has quit.
    void TearDown() override { Tmux({"kill-server"}); }

    TProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                       std::vector<std::string> extra = {})
    {
        std::vector<std::string> environment = Environment(Dir);
        environment.insert(environment.end(), extra.begin(), extra.end());
        return RunProcess(program, args, environment);
    }
    TProcessResult Tmux(std::vector<std::string> args)
    {
        // -L selects the server by its socket name and must come before the tmux command, so these
        // words go in front of whatever the caller passes.
        args.insert(args.begin(), {"tmux", "-L", Socket});
        return Run("/usr/bin/env", args);
    }
    TProcessResult Post(int task, const std::vector<std::string>& args)
    {
        std::vector<std::string> all{Dir.Folder()};
        all.insert(all.end(), args.begin(), args.end());
        return Run(TBPOST_PATH, all, {"TASK=" + std::to_string(task)});
    }
    void Keys(const std::vector<std::string>& keys)
    {
        std::vector<std::string> args{"send-keys", "-t", "top"};
        args.insert(args.end(), keys.begin(), keys.end());
        // A failed ASSERT leaves only this function and not the calling test, and it needs a
        // function that returns void.
        ASSERT_EQ(Tmux(args).ExitCode, 0);
    }
    std::vector<std::string> Screen() { return Lines(Tmux({"capture-pane", "-p", "-t", "top"}).Output); }

    // Polls the screen until `ready` holds for it or `limit` has passed.
    bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready, std::chrono::milliseconds limit)
    {
        // The loop tests the time at its end, so the screen is read at least once however short
        // the limit is.
        const auto end = TClock::now() + limit;
        do {
            Last = Screen();
            if (ready(Last))
                return true;
            std::this_thread::sleep_for(20ms);
        } while (TClock::now() < end);
        return false;
    }
    static bool HasLine(const std::vector<std::string>& screen, const std::string& start)
    {
        for (const std::string& line : screen)
            if (StartsWith(line, start))
                return true;
        return false;
    }
    // The whole view at the given size: header, titles, the rows, the key line.
    void ExpectWholeView(std::size_t width, std::size_t height)
    {
        // The pane takes the new size at once; tbtop's redraw follows.
        const auto whole = [height](const auto& s) {
            return s.size() == height && HasLine(s, "  3 ") && s[height - 1].find("q quit") != std::string::npos;
        };
        // The checks below use Last, the very screen that passed `whole`, and do not capture a new
        // one that might differ.
        ASSERT_TRUE(WaitFor(whole, 3s)) << Dump();
        EXPECT_NE(Last[0].find("ACTMONDB.TB"), std::string::npos) << Dump();
        EXPECT_TRUE(StartsWith(Last[1], "Tsk State")) << Dump();
        EXPECT_TRUE(StartsWith(Last[2], "  1 ")) << Dump();
        EXPECT_NE(Last[height - 1].find("q quit"), std::string::npos) << Dump();
        // size() counts bytes, so a character outside ASCII would count more than once against the
        // width.
        for (const std::string& line : Last)
            EXPECT_LE(line.size(), width) << line;
    }
    std::string Dump() const
    {
        std::string text;
        for (const std::string& line : Last)
            text += line + "\n";
        return text;
    }

    TTempDir Dir;
    // The process number keeps test programs that run at the same time from using the same server
    // name.
    std::string Socket = "tbtop-test-" + std::to_string(getpid());
    std::vector<std::string> Last;
};

} // namespace

TEST_F(TbtopTerminalTest, ShowsPostsLiveKeepsTheLogFollowsTheSizeAndQuits)
{
    // There is no --create here: the run goes on with the files from SetUp, which tbtop already
    // has open, and gives task 1 something to show.
    ASSERT_EQ(Run(TBSIM_PATH, {"--folder", Dir.Folder(), "--tasks", "1", "--steps", "3", "--rate", "50"}).ExitCode, 0);
    // tbpost's arguments have underscores where the screen shows blanks: "Prog_1.0" appears as
    // "Prog 1.0".
    ASSERT_EQ(Post(3, {"START", "Prog_1.0", "Doing_work"}).ExitCode, 0);
    // Taken after tbpost has ended, so the second allowed below is for tbtop to notice and draw
    // the change, not for starting tbpost.
    const auto posted = TClock::now();
    ASSERT_TRUE(WaitFor([](const auto& screen) { return HasLine(screen, "  3 Prog 1.0"); }, 1s)) << Dump();
    EXPECT_LT(TClock::now() - posted, 1s);
    EXPECT_TRUE(HasLine(Last, "  1 ")) << Dump();

    ASSERT_EQ(Post(3, {"STOP"}).ExitCode, 0);
    ASSERT_TRUE(WaitFor([](const auto& screen) { return HasLine(screen, "  3 Inactive"); }, 2s)) << Dump();
    // Two steps down the list and Enter open the log of task 3, which the heading then confirms.
    Keys({"j", "j", "Enter"});
    const auto logShown = [](const auto& screen) { return screen.size() > 1 && StartsWith(screen[1], "Task 3 log"); };
    ASSERT_TRUE(WaitFor(logShown, 2s)) << Dump();
    std::vector<std::string> texts;
    // Row 0 is the header and row 1 the heading, so the log starts at 2. It ends at the first
    // empty row or before the key line. `logShown` has made sure of at least two rows, so size() -
    // 1 cannot wrap below zero.
    for (std::size_t i = 2; i < Last.size() - 1 && !Last[i].empty(); ++i)
        texts.push_back(Last[i].substr(Last[i].find(' ') + 1));
    EXPECT_EQ(texts, (std::vector<std::string>{"Monitoring started", ">>> Prog 1.0", "Doing work", "<<< Prog 1.0",
                                               "Inactive"}))
        << Dump();

    // Leaves the log, because ExpectWholeView looks for the task list. Then the pane is made
    // smaller and larger again, so both directions of a redraw are seen.
    Keys({"Escape"});
    ASSERT_EQ(Tmux({"resize-window", "-t", "top", "-x", "80", "-y", "24"}).ExitCode, 0);
    ExpectWholeView(80, 24);
    ASSERT_EQ(Tmux({"resize-window", "-t", "top", "-x", "100", "-y", "30"}).ExitCode, 0);
    ExpectWholeView(100, 30);

    Keys({"q"});
    const auto exitFile = Dir.Path() / "exit-code";
    // The limit lets the test fail instead of hanging if tbtop does not react to the key.
    const auto end = TClock::now() + 3s;
    while (!std::filesystem::exists(exitFile) && TClock::now() < end)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ReadText(exitFile), "0\n");
}
