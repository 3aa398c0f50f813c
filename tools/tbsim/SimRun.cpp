/*
 * Turns a command line into a timed run. The options are read first; then the simulation makes or
 * checks the files, adds a day of history if asked, and lets the player take one step after
 * another, printing each before it waits for the next. Pacing and duration are measured on the
 * steady clock from the construction of the simulation, while the player gets a separate clock,
 * stepped or system. The stop flag is looked at between steps and during waits.
 */
#include "SimRun.h"

#include <chrono>
#include <istream>
#include <memory>
#include <ostream>
#include <random>
#include <sys/stat.h>
#include <thread>

#include "HistoryDay.h"
#include "ScenarioPlayer.h"
#include "SimFiles.h"
#include "SimOptions.h"
#include "StepPrinter.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFileFault = 1;
constexpr int ExitUsageFault = 2;

using TSteady = std::chrono::steady_clock;

bool IsFolder(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::unique_ptr<TSimClock> MakeClock(const TSimOptions& options)
{
    // Just the clock given to the files and the player changes with a seed; the pacing in
    // NextStepDue runs in real time either way.
    if (options.Seed)
        return std::make_unique<TSteppedClock>(SeededRunClock());
    return std::make_unique<TSystemClock>();
}

class TSimulation {
public:
    TSimulation(const TSimOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
                const volatile std::sig_atomic_t& stop)
        : Options(options), In(in), Out(out), Err(err), Stop(stop)
    {
    }

    int Run()
    {
        if (!IsFolder(Options.Folder))
            return Fail(Options.Folder + ": no such folder (tbsim never creates one)");
        const TSimFolder folder(Options.Folder);
        const TSimResult files = Options.Create ? CreateSimFiles(folder, Options.Overwrite,
                                                                 UnixToDateTime(Clock->Now()), Options.Tasks.front())
                                                : CheckSimFiles(folder);
        if (!files.Ok())
            return Fail(files.Error);
        // Printed below, so that a run that drew its own seed can be played again by passing that
        // number.
        const std::uint32_t seed = Options.Seed.value_or(std::random_device{}());
        Out << "tbsim: seed " << seed << ", " << Options.Tasks.size() << " task(s) in " << folder.Path() << "\n";
        if (Options.HistoryDay) {
            // A random of its own, so the day leaves the play of the seed as it is.
            TSimRandom dayRandom(seed + 1);
            if (TSimResult day = AppendDayOfSessions(folder, Options.Tasks, dayRandom, Clock->Now()); !day.Ok())
                return Fail(day.Error);
        }
        TScenarioPlayer player(folder, Options.Tasks, seed, *Clock,
                               Options.InTurn ? TTaskChoice::InTurn : TTaskChoice::AtRandom);
        if (Options.Busy) {
            player.StartBusy();
            // With four tasks and a rate of 2, steps 0 to 3 are due at Start, so is step 4, whose
            // timed count is 0, and step 5 follows half a second later.
            OpeningSteps = Options.Tasks.size();
        }
        return Play(player);
    }

private:
    int Fail(const std::string& error)
    {
        Err << "tbsim: " << error << "\n";
        return ExitFileFault;
    }

    int Play(TScenarioPlayer& player)
    {
        TStepPrinter printer;
        for (std::uint64_t step = 0; !Options.Steps || step < *Options.Steps; ++step) {
            if (!NextStepDue(step))
                break;
            TStepReport report;
            if (TSimResult played = player.Step(report); !played.Ok())
                return Fail(played.Error);
            // The flush shows the line before the wait for the next step begins.
            Out << printer.Line(report) << std::endl;
        }
        return ExitDone;
    }

    // Waits for the moment of the step; false when the run is to end instead.
    bool NextStepDue(std::uint64_t step)
    {
        if (Stop)
            return false;
        // One line of input releases one step and the rate plays no part. End of input ends the
        // run. Stop and duration are checked after the read, as it may block for long.
        if (Options.StepByStep) {
            std::string line;
            return std::getline(In, line) && !Stop && !DurationOver(TSteady::now());
        }
        // The opening round of a busy start is due at once.
        const std::uint64_t timed = step < OpeningSteps ? 0 : step - OpeningSteps;
        // Counted from Start and not from the step before, so small delays do not add up.
        const auto due = Start + std::chrono::duration_cast<TSteady::duration>(
                                     std::chrono::duration<double>(static_cast<double>(timed) / Options.Rate));
        // Tests the moment the step is due, so the run ends without waiting for a step it would
        // not play. With a duration of 10 and a rate of 2, step 20 falls on 10.0 s and is left
        // out.
        if (DurationOver(due))
            return false;
        // In short slices, so an interrupt is seen at once.
        for (auto now = TSteady::now(); now < due && !Stop; now = TSteady::now())
            std::this_thread::sleep_for(std::min<TSteady::duration>(due - now, std::chrono::milliseconds(50)));
        return !Stop;
    }

    bool DurationOver(TSteady::time_point at) const
    {
        return Options.Duration && at - Start >= std::chrono::duration<double>(*Options.Duration);
    }

    const TSimOptions& Options;
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    const volatile std::sig_atomic_t& Stop;
    // Built from Options, which must therefore stay declared above it.
    std::unique_ptr<TSimClock> Clock = MakeClock(Options);
    const TSteady::time_point Start = TSteady::now();
    std::uint64_t OpeningSteps = 0;
};

} // namespace

int RunSimulation(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                  const volatile std::sig_atomic_t& stop)
{
    TSimOptions options;
    if (TSimResult read = ReadSimOptions(args, options); !read.Ok()) {
        err << "tbsim: " << read.Error << "\nTry 'tbsim --help'.\n";
        return ExitUsageFault;
    }
    if (options.Help || options.Version) {
        out << (options.Help ? SimHelpText() : SimVersionText());
        return ExitDone;
    }
    return TSimulation(options, in, out, err, stop).Run();
}
