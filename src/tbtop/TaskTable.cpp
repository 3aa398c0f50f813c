/*
 * Turns activity records into table rows and, where kept, message logs. Poll runs once per tick
 * over the tasks: PollTask asks for a changed record, then Decode fills the row from it or
 * ShowError puts the error text there. Two sets of monitor fields exist per task: the Simple one
 * is polled and feeds the log, the Standard one gets a copy of the record and gives the row's
 * texts. The logs refer to the table's own Now, so it must be set before the tasks are polled.
 */
#include "TaskTable.h"

#include "common/Text.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/TaskRecordPoll.h"
#include "monitors/TrafficLightColours.h"

namespace {

constexpr const char* MonitoringStartedText = "Monitoring started";

bool Has(std::uint32_t state, std::uint32_t bits)
{
    return (state & bits) != 0;
}

} // namespace

TRowColour RowColour(std::uint32_t state, std::uint16_t activityCode)
{
    // The session light is tested first, so a green or yellow one decides the colour whatever the
    // status light shows.
    const TTrafficLight light = TrafficLightColours(state, activityCode);
    if (light.Session == TrafficLight::Green)
        return TRowColour::Session;
    if (light.Session == TrafficLight::Yellow)
        return TRowColour::Calling;
    if (light.Status == TrafficLight::Navy)
        return TRowColour::Program;
    if (light.Status == TrafficLight::Yellow)
        return TRowColour::Frozen;
    return light.Status == TrafficLight::Green ? TRowColour::Active : TRowColour::Inactive;
}

// In the order in which the decoder tests the bits, so a count agrees with the state text.
TTaskFamily TaskFamily(std::uint32_t state)
{
    // This comes before the session test: a task with both stSession and stExternalProgram set
    // counts as busy.
    if (Has(state, stExternalProgram | stExternalText | stFrozen))
        return TTaskFamily::Busy;
    if (Has(state, stSession))
        return TTaskFamily::Session;
    constexpr std::uint32_t busy = stRing | stAnswering | stCalling | stProcessingMail | stProcessingHistory |
                                   stProcessingQueue | stUserInteraction | stTerminal | stServer;
    if (Has(state, busy))
        return TTaskFamily::Busy;
    if (!Has(state, stActive))
        return TTaskFamily::Inactive;
    // An active task that is not waiting and has none of the bits above still counts as busy.
    return Has(state, stWaiting) ? TTaskFamily::Waiting : TTaskFamily::Busy;
}

const char* RowColourName(TRowColour colour)
{
    switch (colour) {
    case TRowColour::Active: return "active";
    case TRowColour::Frozen: return "frozen";
    case TRowColour::Calling: return "calling";
    case TRowColour::Session: return "session";
    case TRowColour::Program: return "program";
    case TRowColour::Inactive: break;
    }
    return "inactive";
}

const char* TaskFamilyName(TTaskFamily family)
{
    switch (family) {
    case TTaskFamily::Waiting: return "waiting";
    case TTaskFamily::Session: return "session";
    case TTaskFamily::Busy: return "busy";
    case TTaskFamily::Inactive: break;
    }
    return "inactive";
}

TTaskTable::TTaskTable(const TDateTimeFormatter& formatter, const TTickTime& start, bool keepLogs)
    : Now(start.Local)
{
    for (std::uint16_t task = 0; task < ActivityTaskCount; ++task) {
        // The log keeps a reference to Now, not a copy, so its lines take the moment that Poll
        // sets later.
        auto state = std::make_unique<TTaskState>(formatter, Now, keepLogs);
        state->Standard.TaskNum = state->Simple.TaskNum = static_cast<std::int16_t>(task);
        state->Standard.Enabled = state->Simple.Enabled = true;
        state->Row.Task = task;
        state->Row.State = "Inactive";
        state->Row.Since = state->Row.Changed = start;
        if (state->Log)
            LogMessage(state->Simple, *state->Log, MonitoringStartedText);
        Tasks[task] = std::move(state);
    }
}

const std::deque<std::string>& TTaskTable::Log(std::uint16_t task) const
{
    // The function returns a reference, so the empty list has to outlive the call.
    static const std::deque<std::string> none;
    return Tasks[task]->Log ? Tasks[task]->Log->Lines() : none;
}

void TTaskTable::InvalidateAll(TActivityDB& database)
{
    for (std::uint16_t task = 0; task < ActivityTaskCount; ++task)
        database.Invalidate(task);
}

std::vector<std::uint16_t> TTaskTable::Poll(TActivityDB& database, const TTickTime& now)
{
    Now = now.Local;
    // Cleared once per tick and then handed to the poll of each task, so the flags are gathered
    // anew over the whole table.
    FIndicators.Clear();
    std::vector<std::uint16_t> changed;
    for (auto& task : Tasks)
        if (PollTask(*task, database, now))
            changed.push_back(task->Row.Task);
    return changed;
}

bool TTaskTable::PollTask(TTaskState& task, TActivityDB& database, const TTickTime& now)
{
    const TPollResult poll = PollTaskRecord(task.Simple, database, FIndicators);
    if (poll.Outcome == TPollOutcome::NothingToDo)
        return false;
    if (poll.Outcome == TPollOutcome::Error)
        ShowError(task, poll.ErrorText(), now);
    else
        Decode(task, database.CurrentEntry(task.Row.Task).Status, now);
    // Also moves on after an error, or when the decoder leaves the texts as they were; Since
    // follows the state text alone.
    task.Row.Changed = now;
    return true;
}

// Unlike a monitor window, the task is not switched off: its next change is read again.
void TTaskTable::ShowError(TTaskState& task, const std::string& text, const TTickTime& now)
{
    if (task.Log)
        LogMessage(task.Simple, *task.Log, text);
    // The error text stands as the state, so the same error seen again does not restart the time.
    // Colour, family and status keep the values of the last good read.
    SetState(task.Row, text, now);
    task.Row.Detail.clear();
    task.Row.Program.clear();
}

void TTaskTable::Decode(TTaskState& task, std::uint32_t status, const TTickTime& now)
{
    // The poll filled the Simple fields only. The record is copied out before decoding, so that
    // Record gives it as read and both decoders start from the same contents.
    task.Read = task.Simple.Record();
    task.Standard.Record() = task.Read;
    // The Standard decoding is wanted for its texts alone; the log's lines come from the Simple
    // decoding below.
    TDiscardSink unseen;
    const ActivityTexts standard = DecodeActivity(task.Standard, unseen);
    if (task.Log) {
        const ActivityTexts simple = DecodeActivity(task.Simple, *task.Log, TLastActivityRule::Simple);
        if (!simple.NoUpdate)
            LogActivityEvent(task.Simple, *task.Log, simple);
    }

    TTaskRow& row = task.Row;
    const std::uint32_t state = task.Read.State();
    row.Status = status;
    // Once set this stays set, so a task remains in the table even when its record later reads as
    // blank.
    row.Written = row.Written || task.Read.Fingerprint() != 0 || status != 0;
    row.Colour = RowColour(state, task.Read.ActivityCode());
    row.Family = TaskFamily(state);
    row.Program = Has(state, stExternalProgram | stExternalText) ? OemToAnsiText(ProgramNameText(task.Read)) : "";
    // Status, colour, family and program are already new at this point; only the state, its start
    // time and the detail stay as they were.
    if (standard.NoUpdate)
        return;
    SetState(row, standard.BriefText, now);
    // With KeepDetail the earlier detail line stays beside the new state.
    if (!standard.KeepDetail)
        row.Detail = standard.DetailText;
}

void TTaskTable::SetState(TTaskRow& row, const std::string& state, const TTickTime& now)
{
    // The texts are compared before the new one is stored. A record that changes but gives the
    // same state text keeps its start, so the time goes on counting.
    if (row.State != state)
        row.Since = now;
    row.State = state;
}

std::vector<std::uint16_t> TTaskTable::Shown(bool all) const
{
    std::vector<std::uint16_t> shown;
    for (const auto& task : Tasks)
        if (all || task->Row.Written)
            shown.push_back(task->Row.Task);
    return shown;
}

TFamilyCounts TTaskTable::Counts() const
{
    TFamilyCounts counts;
    for (const auto& task : Tasks) {
        if (!task->Row.Written)
            continue;
        // Each comparison adds 0 or 1. A written task that is inactive raises none of the three,
        // so their sum can be below the number of rows shown.
        counts.Waiting += task->Row.Family == TTaskFamily::Waiting;
        counts.Session += task->Row.Family == TTaskFamily::Session;
        counts.Busy += task->Row.Family == TTaskFamily::Busy;
    }
    return counts;
}
