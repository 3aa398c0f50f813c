/*
 * Carries the work that monitors with a message list have in common: taking on a task, switching
 * monitoring, polling and stopping on an error. A window calls PollRecord once per poll; when that
 * returns true it decodes the record and passes the texts to WatchStay. Both paths end in the
 * stuck-line check, so a line that stops changing is noticed as well. Fields holds the task and
 * the on/off state that these steps share, and MonMsgs must exist before any of them runs.
 */
#include "ListTaskMonitor.h"

#include <utility>

#include "common/DateTime.h"
#include "common/ProgramState.h"
#include "common/Text.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/MessageListBox.h"
#include "monitors/MonitorHost.h"
#include "monitors/MonitorWindow.h"
#include "monitors/TaskRecordPoll.h"

TListTaskMonitor::TListTaskMonitor(TMonitorHost& host, QWidget* parent) : TaskMonitor(host, parent) {}

void TListTaskMonitor::SetTaskNum(std::int16_t task, std::int16_t type)
{
    WatchTask(task, type);
    // SetEnabled writes the "Monitoring resumed" caption, which AnnounceStart then replaces; in
    // the other order a new window would open as resumed.
    SetEnabled(true);
    AnnounceStart();
}

void TListTaskMonitor::SetupTask(const TTaskCTL& settings)
{
    WatchTask(settings.TaskNum, settings.TaskType);
    SetEnabled(true);
    AnnounceStart();
    PlaceWindow(settings);
    // Monitoring was switched on above, so a single toggle turns it off for a task saved as
    // disabled.
    if (!settings.Enabled)
        ToggleEnabled();
}

void TListTaskMonitor::SetEnabled(bool value)
{
    Fields.Enabled = value;
    SetCaption(TaskCaption(Fields.TaskNum, value ? "Monitoring resumed" : "Monitoring disabled"));
    ShowEnabled(value);
    ResetMessageListLook();
    MonMsgs->ShowNewestLine();
}

void TListTaskMonitor::AddMessage(const std::string& text)
{
    // Control characters become blanks only after stamping and cutting, so the list gets one row
    // per message.
    MonMsgs->AppendLine(ShownText(MessageLine(Host.Formatter(), LocalNow(), text)));
}

void TListTaskMonitor::DropLastMessage()
{
    MonMsgs->DropLastLine();
}

void TListTaskMonitor::AnnounceStart()
{
    SetCaption(TaskCaption(Fields.TaskNum, "Monitoring started"));
    LogMessage(Fields, *this, "Monitoring started");
}

bool TListTaskMonitor::PollRecord()
{
    const TPollResult poll = PollTaskRecord(Fields, TaskFetched(), Indicators);
    if (poll.Outcome == TPollOutcome::Error)
        ShowMonitorError(poll.ErrorText());
    else if (poll.Outcome == TPollOutcome::NothingToDo)
        CheckStuckLine();
    // False covers an unchanged record and a failure alike; both have been dealt with by now, so
    // the caller just returns.
    return poll.Outcome == TPollOutcome::Changed;
}

void TListTaskMonitor::WatchStay(const ActivityTexts& texts)
{
    ObserveStay(texts);
    CheckStuckLine();
}

void TListTaskMonitor::CheckStuckLine()
{
    if (const std::optional<std::string> line = CheckStuck()) [[unlikely]]
        LogMessage(Fields, *this, *line);
}

void TListTaskMonitor::ShowMonitorError(const std::string& text)
{
    SetCaption(TaskCaption(Fields.TaskNum, text));
    ShowPollProblem(text);
    LogMessage(Fields, *this, text);
    // Only the flag: the caption keeps the error text.
    Fields.Enabled = false;
    // Set directly, because ShowEnabled(false) would show the stop icon instead of the error icon.
    setWindowIcon(ErrIconBig());
    ResetMessageListLook();
    ReportStopped(TaskCaption(Fields.TaskNum, text));
}

// Qt shows the new scroll bars at once: no line has to be taken out and put back, so the
// newest line keeps its selection.
void TListTaskMonitor::ResetMessageListLook()
{
    MonMsgs->ResetLook();
}

void TListTaskMonitor::SetShownState(Qt::WindowState state)
{
    // Inside a client area the state is applied at once and nothing is left waiting; outside one
    // it is kept for showEvent, and the last call wins.
    StateWhenShown = mdiArea() ? Qt::WindowNoState : state;
    if (mdiArea())
        setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | state);
}

void TListTaskMonitor::showEvent(QShowEvent* event)
{
    TaskMonitor::showEvent(event);
    // The exchange empties the stored state before setWindowState runs, so a later or nested show
    // does not minimize or maximize the window again.
    if (StateWhenShown != Qt::WindowNoState)
        setWindowState(windowState() | std::exchange(StateWhenShown, Qt::WindowNoState));
}
