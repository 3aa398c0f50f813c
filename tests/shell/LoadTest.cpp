/*
 * Runs the real main window against outside programs that write to the same database, and checks
 * that no change is lost. A profile with one monitor for each task is written first, then the
 * window is opened, then tbsim and the tbpost loops write from threads while the window's event
 * loop runs. When the writers have been joined and the window has had time for its last ticks, the
 * counters in the file and the texts on the monitors are compared with what the writers reported.
 */
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "activity/ActivityLayout.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "monitors/TaskMonitor.h"
#include "shell/MainForm.h"
#include "shell/ProfileFile.h"
#include "support/RunProcess.h"
#include "support/TaskSettings.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Tasks below this number belong to tbsim, the rest to the tbpost loops. The two sets must not
// overlap, or the last state of a task would be unknown.
constexpr std::uint16_t FirstTbpostTask = 252;

// LOAD_SECONDS sets the length of the run; the tests take a short one.
int LoadSeconds()
{
    const char* text = std::getenv("LOAD_SECONDS");
    return text ? std::atoi(text) : 5;
}

// The brief text tbsim's last line for each task gives, as a monitor shows it.
std::map<int, QString> FinalBriefs(const std::string& output)
{
    // The brief is matched as short as possible, so the optional endings are cut off it: "task 12
    // #3: Dialing - node" gives task 12 and "Dialing".
    static const QRegularExpression step(
        QStringLiteral("^task (\\d+) #\\d+: (.*?)( - .*)?(, entry added to \\S+)?(, \\S+ packed)?$"));
    std::map<int, QString> briefs;
    for (const QString& line : QString::fromStdString(output).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = step.match(line);
        if (match.hasMatch())
            briefs[match.captured(1).toInt()] = match.captured(2);
    }
    return briefs;
}

std::uint32_t ChangeCounter(const fs::path& database, std::uint16_t task)
{
    // The file is read afresh at each call, past the main window's own reader.
    const std::vector<std::uint8_t> bytes = ReadBytes(database);
    return TActivityIndexEntry::Decode(bytes.data() + IndexEntryOffset(task)).ChangeCounter;
}

} // namespace

// tbsim changing 252 tasks as fast as it may, eight tbpost loops on the other four, and the
// real main window with a Standard monitor on every task.
class TLoadTest : public QObject {
    Q_OBJECT

private:
    TTempDir Database;

    void WriteMonitorsForEveryTask() const
    {
        TProfile profile;
        for (std::uint32_t task = 0; task < ActivityTaskCount; ++task)
            profile.Monitors.push_back(MonitorSettings(static_cast<std::int16_t>(task), StandardMonitorType, 0, 0, 363, 350));
        const fs::path file = Database.Path() / "all.mpr";
        if (WriteProfile(file.string(), profile))
            throw std::runtime_error("cannot write the profile");
        // The settings name both the database and the default profile, so they must be written
        // before the form is built, which opens its monitors from them.
        std::ofstream(IniFolder / "TBVELMO.INI", std::ios::trunc)
            << "[Directories]\nDatabase=" << Database.Folder() << "\n[Profiles]\nDefault=" << file.string() << "\n";
    }

private slots:
    void init() { ResetProgramState(); }

    void everyMonitorEndsOnItsTasksLastState()
    {
        const fs::path database = Database.Path() / "ACTMONDB.TB";
        // Zero steps create the database without any change, so the counters of the tbpost tasks
        // can later be compared with the number of runs.
        QCOMPARE(RunProcess(TBSIM_PATH, {"--folder", Database.Folder(), "--create", "--steps", "0"}, {}).ExitCode, 0);
        WriteMonitorsForEveryTask();
        TMainForm form;
        form.show();
        QCOMPARE(static_cast<std::uint32_t>(form.Monitors().size()), ActivityTaskCount);

        const auto seconds = LoadSeconds();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // Filled in by the simulator thread and read only after its join, so it needs no lock.
        TProcessResult sim;
        std::thread simulator([&] {
            sim = RunProcess(TBSIM_PATH,
                             {"--folder", Database.Folder(), "--tasks", "0-251", "--rate", "1000", "--seed", "3",
                              "--duration", std::to_string(seconds)},
                             {});
        });
        std::array<std::atomic<int>, 4> runs{};
        std::atomic<int> failures = 0;
        std::vector<std::thread> posters;
        // Two loops share each task: i of 0 and 1 give task 252, 6 and 7 give 255. They compete
        // for the same entry, and the shared run counts must be atomic.
        for (int i = 0; i < 8; ++i)
            posters.emplace_back([&, task = FirstTbpostTask + i / 2] {
                const std::vector<std::string> env{"TASK=" + std::to_string(task), "LANG=C.UTF-8"};
                for (bool start = true; std::chrono::steady_clock::now() < end; start = !start) {
                    const std::vector<std::string> args = start ? std::vector<std::string>{Database.Folder(), "START", "Load"}
                                                                : std::vector<std::string>{Database.Folder(), "STOP"};
                    if (RunProcess(TBPOST_PATH, args, env).ExitCode == 0)
                        ++runs[task - FirstTbpostTask];
                    else
                        ++failures;
                }
                // Every loop ends stopped, so the task's last state is known.
                if (RunProcess(TBPOST_PATH, {Database.Folder(), "STOP"}, env).ExitCode == 0)
                    ++runs[task - FirstTbpostTask];
            });
        // Waiting through qWait keeps the event loop going, so the monitors go on polling under
        // the load.
        while (std::chrono::steady_clock::now() < end)
            QTest::qWait(100);
        for (auto& poster : posters)
            poster.join();
        simulator.join();
        QCOMPARE(sim.ExitCode, 0);
        QCOMPARE(failures.load(), 0);

        // Two ticks after the writers stopped, and a little more for the tick in hand.
        QTest::qWait(1200);
        // Each successful run must have raised the counter by exactly one; a lower number would
        // mean that two writers overwrote each other's change.
        for (std::uint16_t task = FirstTbpostTask; task < ActivityTaskCount; ++task)
            QCOMPARE(ChangeCounter(database, task), static_cast<std::uint32_t>(runs[task - FirstTbpostTask].load()));
        const std::map<int, QString> briefs = FinalBriefs(sim.Output);
        // Every tbsim task needs at least one line in the output, otherwise there is no brief to
        // compare with.
        QCOMPARE(briefs.size(), std::size_t{FirstTbpostTask});
        for (TaskMonitor* monitor : form.Monitors()) {
            const int task = monitor->FetchTaskNum();
            const QString expected = task < FirstTbpostTask ? briefs.at(task) : QStringLiteral("Inactive");
            QCOMPARE(Child<QLabel>(*monitor, "ActBrief").text(), expected);
        }
        qInfo("%d s: %d tbsim steps; tbpost runs on tasks 252 to 255: %d %d %d %d", seconds,
              static_cast<int>(std::count(sim.Output.begin(), sim.Output.end(), '\n')), runs[0].load(), runs[1].load(),
              runs[2].load(), runs[3].load());
    }
};

int main(int argc, char* argv[])
{
    TLoadTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "LoadTest.moc"
