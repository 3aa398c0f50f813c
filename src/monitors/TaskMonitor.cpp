/*
 * Holds the behaviour that monitor windows share whatever they draw: the enabled switch, the
 * settings snapshot, access to the tick's fetch, the stale icon, the caption and the error tool
 * tip. Subclasses supply SetEnabled and FormClick, and a left click on the inner widget's area
 * runs the same poll as the tick. TaskFetched asks the host with the key taken at construction and
 * the task number that WatchTask stores. changeEvent records the normal place that FetchTaskCTL
 * later reports.
 */
#include "TaskMonitor.h"

#include <QMouseEvent>
#include <QWindowStateChangeEvent>

#include "activity/ActivityDB.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "monitors/MonitorHost.h"
#include "monitors/MonitorWindow.h"
#include "monitors/TaskRecordPoll.h"

TaskMonitor::TaskMonitor(TMonitorHost& host, QWidget* parent)
    : QMdiSubWindow(parent), Host(host), FKey(host.NewMonitorKey()), Stuck(host.Clock())
{
    // Qt destroys the monitor once its close is accepted, so a plain pointer to it must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

void TaskMonitor::ToggleEnabled(QObject*)
{
    // Switching on passes an empty error, which clears the old tool tip; switching off leaves the
    // tip as it is.
    if (!Fields.Enabled)
        ShowPollProblem({});
    SetEnabled(!Fields.Enabled);
}

void TaskMonitor::FetchTaskCTL(TTaskCTL* settings) const
{
    if (!settings)
        return;
    *settings = {};
    settings->Verbose = Fields.Verbose;
    settings->Enabled = Fields.Enabled;
    settings->Session = Fields.Session;
    settings->Minimized = isMinimized();
    settings->Maximized = isMaximized();
    const QRect place = isMinimized() || isMaximized() ? NormalPlace : geometry();
    settings->Top = static_cast<std::int16_t>(place.top());
    settings->Left = static_cast<std::int16_t>(place.left());
    settings->Height = static_cast<std::int16_t>(place.height());
    settings->Width = static_cast<std::int16_t>(place.width());
    settings->TaskNum = Fields.TaskNum;
    settings->TaskType = Fields.TaskType;
    if (Fields.TaskType == HistoryMonitorType)
        settings->HistoryFile = Fields.TaskText();
}

void TaskMonitor::WatchTask(std::int16_t task, std::int16_t type)
{
    Fields.TaskNum = task;
    Fields.TaskType = type;
    Fields.TaskText().clear();
    Host.Invalidate(static_cast<std::uint16_t>(task));
}

// Asked only when the poll goes on to its fetch: a host may make the read at the asking.
const TTaskFetch* TaskMonitor::TaskFetched() const
{
    // The poll stops on the same two conditions, so the host is not asked for a fetch that would
    // go unused.
    if (!Fields.Enabled || !DatabaseOpen)
        return nullptr;
    // The cast must match the one in the poll, which compares task numbers unsigned: the initial
    // -1 becomes 65535 in both.
    return Host.TaskFetch({FKey, static_cast<std::uint16_t>(Fields.TaskNum)});
}

void TaskMonitor::ShowStale(bool stale)
{
    // The icon itself tells whether the disc is shown. If a monitor set another icon meanwhile,
    // the keys differ and the old FreshIcon is not put back over it.
    const bool grey = windowIcon().cacheKey() == StaleIconBig().cacheKey();
    // Without the grey test, a second stale call would save the disc as FreshIcon and the real
    // icon would be lost.
    if (stale && !grey) {
        FreshIcon = windowIcon();
        setWindowIcon(StaleIconBig());
    } else if (!stale && grey) {
        setWindowIcon(FreshIcon);
    }
}

void TaskMonitor::ShowPollProblem(const std::string& errorText)
{
    setToolTip(errorText == NoDatabaseAccessText ? ShownText(Host.DatabaseProblem()) : QString());
}

void TaskMonitor::SetCaption(const std::string& text)
{
    setWindowTitle(ShownText(text));
}

void TaskMonitor::mousePressEvent(QMouseEvent* event)
{
    QMdiSubWindow::mousePressEvent(event);
    // The title bar and frame lie outside the inner widget, so pressing them to move or resize the
    // window does not poll.
    if (event->button() == Qt::LeftButton && widget() && widget()->geometry().contains(event->position().toPoint()))
        FormClick(this);
}

void TaskMonitor::changeEvent(QEvent* event)
{
    // The sub-window sends itself overriding state changes while it takes its new geometry.
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Going straight from minimized to maximized keeps the place saved earlier, because the
        // geometry at that point is not a normal one.
        const bool wasNormal = !(change->oldState() & (Qt::WindowMinimized | Qt::WindowMaximized));
        if (!change->isOverride() && wasNormal && (isMinimized() || isMaximized()))
            NormalPlace = geometry();
    }
    QMdiSubWindow::changeEvent(event);
}
