// The main window's timelines: the history of every task's states that they show, fed on
// every tick, and the timeline windows themselves.
#include "MainForm.h"

#include <QMdiArea>

#include "common/DateTime.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "shell/IniLocation.h"
#include "timeline/HistoryFill.h"
#include "timeline/TimelineMonitor.h"

// The sessions before the program started come from the mail history; what follows
// comes from the ticks.
void TMainForm::FillTimelineHistory()
{
    const std::string folder = AppendSeparator(ProgramSettings.HistoryDir);
    FillFromHistoryFiles(StateHistory, folder + "INBOUND.HIS", folder + "OUTBOUND.HIS", TimelineNow());
}

// Before the monitors poll, so that an open timeline shows the tick's changes at once. The
// records are those the reader read for the feed's looks as the request carried them.
void TMainForm::FeedTimelines(const TTickAnswer& answer)
{
    if (answer.Reopened || answer.Opened == true)
        Feed.Reopened();
    if (!answer.Feed)
        return;
    TFeedReads reads(*answer.Feed, answer.DatabaseOpen);
    Feed.Tick(reads, TimelineNow());
}

std::uint32_t TMainForm::TimelineNow() const
{
    return DateTimeToUnix(WallClock.Now());
}

void TMainForm::TaskTimelineItemClick()
{
    TTimelineMonitor* timeline = CreateTimeline();
    timeline->SetTaskNum(0, TimelineMonitorType);
    timeline->show();
    MdiArea->setActiveSubWindow(timeline);
    timeline->FormClick(this);
    UpdateCommandStates();
}

TTimelineMonitor* TMainForm::CreateTimeline()
{
    auto* timeline = new TTimelineMonitor(*this, StateHistory, [this] { return TimelineNow(); });
    connect(timeline, &TTimelineMonitor::TaskClicked, this, &TMainForm::TimelineTaskClicked);
    AddMonitor(timeline);
    return timeline;
}

void TMainForm::CreateSetUpTimeline(const TTimelineSettings& settings)
{
    TTimelineMonitor* timeline = CreateTimeline();
    timeline->show();
    MdiArea->setActiveSubWindow(timeline);
    timeline->SetupTimeline(settings);
}

// One monitor per task: a task that has one, of whatever type, gets it to the front;
// otherwise it gets a Standard monitor.
void TMainForm::TimelineTaskClicked(int task)
{
    for (TaskMonitor* monitor : Monitors())
        if (monitor->FetchTaskNum() == task) {
            if (monitor->isMinimized())
                monitor->showNormal();
            MdiArea->setActiveSubWindow(monitor);
            return;
        }
    CreateTaskMonitor(static_cast<std::int16_t>(task), StandardMonitorType);
    UpdateCommandStates();
}

std::vector<TTimelineSettings> TMainForm::TimelineSetups() const
{
    std::vector<TTimelineSettings> setups;
    for (const TaskMonitor* monitor : Monitors())
        if (const auto* timeline = qobject_cast<const TTimelineMonitor*>(monitor))
            setups.push_back(timeline->FetchTimeline());
    return setups;
}
