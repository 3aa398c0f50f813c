/*
 * Turns the steps of simulated tasks into file changes. Each step picks a task, lets it advance,
 * rewrites its database entry and record, then appends to or packs a history file as the step
 * asks. The first failure ends the step, leaving earlier writes in place and the clock where it
 * was.
 */
#include "ScenarioPlayer.h"

#include "HistoryWriter.h"
#include "activity/TaskRecordWriter.h"
#include "filelayer/ErrorCodes.h"

TScenarioPlayer::TScenarioPlayer(const TSimFolder& folder, const std::vector<std::uint8_t>& tasks,
                                 std::uint32_t seed, TSimClock& clock, TTaskChoice choice)
    : Folder(folder), Random(seed), Tasks(tasks.begin(), tasks.end()), Clock(clock), Choice(choice)
{
}

void TScenarioPlayer::StartBusy()
{
    for (TSimTask& task : Tasks)
        task.StartBusy(Random);
    // NextTask counts this down and takes the tasks from the front meanwhile.
    OpeningSteps = Tasks.size();
}

TSimTask& TScenarioPlayer::NextTask()
{
    // With 4 tasks the count runs 4, 3, 2, 1 and gives the indexes 0, 1, 2, 3. Neither Turn nor
    // the random source is touched.
    if (OpeningSteps > 0)
        return Tasks[Tasks.size() - OpeningSteps--];
    if (Choice == TTaskChoice::AtRandom)
        return Tasks[Random.Pick(static_cast<std::uint32_t>(Tasks.size()))];
    TSimTask& task = Tasks[Turn];
    Turn = (Turn + 1) % Tasks.size();
    return task;
}

TSimResult TScenarioPlayer::Step(TStepReport& report)
{
    TSimTask& task = NextTask();
    // Read once, so that the record and a packed header carry the same time.
    const std::uint32_t now = Clock.Now();
    const TTaskStep step = task.Advance(Random, now);
    // Clears what the caller's report still holds from the step before.
    report = {};
    report.Task = task.Number();
    if (TSimResult written = WriteTask(task.Number(), step.View, now, report.Written); !written.Ok())
        return written;
    if (TSimResult history = UpdateHistory(step, task.Number(), now); !history.Ok())
        return history;
    if (step.History)
        report.Appended = step.History->Direction;
    report.Packed = step.Pack;
    Clock.StepDone();
    return TSimResult::Success();
}

// The mailer's rewrite: the view's state bits in both the entry and the record. The counter
// goes on from the file, so it follows whatever an earlier run or tbpost left there.
TSimResult TScenarioPlayer::WriteTask(std::uint8_t task, const TTaskView& view, std::uint32_t now,
                                      TTaskWrite& written) const
{
    const std::uint16_t code =
        RewriteTask(Folder.Database(), task, TaskLockWait, [&](TActivityIndexEntry& entry, TActivityRecord& record) {
            entry.Status = view.State;
            view.StoreInto(record);
            record.SetUpdateTime(now);
            // Copied after the changes, so the report has the new state and time.
            written = {entry, record};
        });
    if (code != 0)
        return TSimResult::Failure(Folder.Database() + ": " + ErrorText(code));
    return TSimResult::Success();
}

TSimResult TScenarioPlayer::UpdateHistory(const TTaskStep& step, std::uint8_t task, std::uint32_t now)
{
    // Appending goes first, so a pack of the same file counts the new entry among those it keeps.
    if (step.History)
        if (TSimResult appended = AppendHistoryEntry(Folder.History(step.History->Direction), step.History->Entry);
            !appended.Ok())
            return appended;
    if (!step.Pack)
        return TSimResult::Success();
    return PackHistoryFile(Folder.History(*step.Pack), PackKeepsEntries,
                           THistoryRecord::Header(UnixToDateTime(now), task));
}
