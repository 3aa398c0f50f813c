// The main window's side of the reader thread: what each tick asks for, and how an answer
// reaches the monitors.
#include "MainForm.h"

#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>

#include "common/DateTime.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "history/HistoryMonitor.h"
#include "monitors/TaskMonitor.h"
#include "shell/MainWindowTexts.h"

namespace {

constexpr std::int16_t LastTask = ActivityTaskCount - 1;

// Standard, Simple and Traffic-light monitors read a task's record; the others do not.
bool ReadsATask(const TTaskMonitorFields& fields)
{
    return fields.TaskType >= StandardMonitorType && fields.TaskType <= TrafficLightMonitorType &&
           fields.TaskNum >= 0 && fields.TaskNum <= LastTask;
}

} // namespace

// The answer is taken up as soon as it is ready, not only at the next tick: the window thread
// hears of it through an event.
void TMainForm::StartReader()
{
    Reader = std::make_unique<TReaderThread>(TReaderTimes{}, [this] {
        QMetaObject::invokeMethod(this, &TMainForm::TakeLateAnswer, Qt::QueuedConnection);
    });
}

void TMainForm::TakeLateAnswer()
{
    if (!Reader)
        return;
    if (std::optional<TTickAnswer> answer = Reader->TakeLateAnswer()) {
        ApplyAnswer(*answer);
        ShowClock();
    }
}

// Enabled monitors in the order of creation; while the database may come back by itself, also
// the task monitors that stopped for the want of it, so that they read their tasks afresh.
TTickRequest TMainForm::TickRequest() const
{
    TTickRequest request;
    request.AutoReopen = ProgramSettings.AutoReopen;
    request.Feed = Feed.Looks();
    for (const TaskMonitor* monitor : Monitors()) {
        const TTaskMonitorFields& fields = monitor->MonitorFields();
        if (const auto* history = qobject_cast<const THistoryMonitor*>(monitor)) {
            if (fields.Enabled)
                request.Histories.push_back(history->Wanted());
        } else if (ReadsATask(fields) && (fields.Enabled || (request.AutoReopen && fields.StoppedWithoutDatabase))) {
            request.Tasks.push_back({monitor->Key(), static_cast<std::uint16_t>(fields.TaskNum)});
        }
    }
    return request;
}

void TMainForm::ApplyAnswer(const TTickAnswer& answer)
{
    const bool openFailed = ReportFailedOpen && answer.Opened == false;
    if (answer.Opened)
        ReportFailedOpen = false;
    Alerts.StartTick();
    DatabaseOpen = answer.DatabaseOpen;
    ShowDatabaseProblem(DatabaseOpen, answer.DatabaseError);
    ShowFresh();
    FeedTimelines(answer);
    if (answer.Reopened && ProgramSettings.AutoReopen)
        ResumeMonitorsStoppedWithoutDatabase();
    Indicators.Clear();
    CurrentAnswer = &answer;
    // A copy: a monitor that closes while it polls goes only after the tick.
    const QList<TaskMonitor*> monitors = Monitors();
    for (TaskMonitor* monitor : monitors)
        monitor->FormClick(this);
    CurrentAnswer = nullptr;
    ShowIndicators();
    Alerts.AfterTick(Indicators, DatabaseOpen, monitors);
    // Shown after the polls, from the event loop: its own loop goes on ticking.
    if (openFailed)
        QMetaObject::invokeMethod(
            this, [this] { QMessageBox::critical(this, "Error", "Unable to open activity database!"); },
            Qt::QueuedConnection);
}

// The poll that follows shows each task's state: the reader read every task afresh.
void TMainForm::ResumeMonitorsStoppedWithoutDatabase()
{
    for (TaskMonitor* monitor : Monitors()) {
        const TTaskMonitorFields& fields = monitor->MonitorFields();
        if (!fields.Enabled && fields.StoppedWithoutDatabase && ReadsATask(fields))
            monitor->SetEnabled(true);
    }
}

void TMainForm::ShowStale()
{
    for (TaskMonitor* monitor : Monitors())
        monitor->ShowStale(true);
    const QString text = QString::fromStdString(
        NoAnswerText(ProgramSettings.DatabaseDir, LocalDateTime(Reader->LastAnswer())));
    // Once, and again when a hint left the free part empty: the hints keep working.
    if (StaleText != text || Panel1->text().isEmpty()) {
        StaleText = text;
        Panel1->setText(text);
    }
}

void TMainForm::ShowFresh()
{
    for (TaskMonitor* monitor : Monitors())
        monitor->ShowStale(false);
    if (StaleText.isEmpty())
        return;
    if (Panel1->text() == StaleText)
        Panel1->clear();
    StaleText.clear();
}

// A reader stuck on the old folder is left behind: the new one starts on a thread of its own.
void TMainForm::OpenDatabaseFolder()
{
    if (Reader->Stale())
        StartReader();
    ReportFailedOpen = true;
    Reader->Open(ProgramSettings.DatabaseDir);
    Timer1Timer();
}

void TMainForm::Invalidate(std::uint16_t task)
{
    if (Reader)
        Reader->Invalidate(task);
}

const TTaskFetch* TMainForm::TaskFetch(const TTaskWanted& wanted)
{
    return CurrentAnswer ? CurrentAnswer->TaskFor(wanted.Monitor) : nullptr;
}

const THistoryFound* TMainForm::HistoryFound(const THistoryWanted& wanted)
{
    const THistoryFound* found = CurrentAnswer ? CurrentAnswer->HistoryFor(wanted.Monitor) : nullptr;
    return found && found->Path == wanted.Path ? found : nullptr;
}
