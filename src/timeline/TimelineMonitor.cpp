/*
 * Shows the history as strips in a scrolled view, with a row of hours and a legend below.
 * FormClick rebuilds only when something is new, while a choice of hours or tasks in the menu
 * rebuilds at once, even when the monitor is disabled. Both go through Rebuild, which notes the
 * revision and minute that FormClick compares with next time. RangeHours and Tasks hold the
 * choice, an empty Tasks standing for all; SetupTimeline and FetchTimeline carry it from and to
 * the settings.
 */
#include "TimelineMonitor.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "monitors/MonitorHost.h"
#include "monitors/MonitorWindow.h"
#include "shell/Scaling.h"
#include "timeline/StateHistory.h"
#include "timeline/TimelineModel.h"
#include "timeline/TimelineView.h"

namespace {

constexpr int DesignWidth = 640;
constexpr int DesignHeight = 300;

QString HoursText(int hours)
{
    return hours == 1 ? QStringLiteral("Last hour") : QStringLiteral("Last %1 hours").arg(hours);
}

QString TasksText(const std::vector<std::uint8_t>& tasks)
{
    if (tasks.empty())
        return QStringLiteral("All tasks");
    QStringList numbers;
    for (const std::uint8_t task : tasks)
        numbers << QString::number(task);
    return QStringLiteral("Tasks ") + numbers.join(QLatin1Char(' '));
}

} // namespace

TTimelineMonitor::TTimelineMonitor(TMonitorHost& host, const TStateHistory& history, TClock clock, QWidget* parent)
    : TaskMonitor(host, parent), History(history), Clock(std::move(clock))
{
    Fields.TaskType = TimelineMonitorType;
    BuildControls();
    BuildPopupMenu();
    resize(ScaledSize(DesignWidth, DesignHeight));
}

void TTimelineMonitor::BuildControls()
{
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // With many tasks the strips are taller than the window; the legend stays in view.
    auto* scroll = new QScrollArea(client);
    scroll->setObjectName(QStringLiteral("TimelineScroll"));
    // The view follows the width of the scroll area, so only its height can call for scrolling.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent, since the scroll area takes ownership in setWidget. It must exist
    // before the hours row, which is given a reference to it.
    TimelineView = new TTimelineView(Host.Formatter());
    scroll->setWidget(TimelineView);
    TimelineHours = new TTimelineHours(*TimelineView, client);
    TimelineLegend = new TTimelineLegend(client);
    // The stretch factor of 1 gives the spare height to the strips; the hours and the legend have
    // none.
    layout->addWidget(scroll, 1);
    layout->addWidget(TimelineHours);
    layout->addWidget(TimelineLegend);
    setWidget(client);
    connect(TimelineView, &TTimelineView::TaskClicked, this, &TTimelineMonitor::TaskClicked);
}

void TTimelineMonitor::BuildPopupMenu()
{
    TaskPopup = NewPopup(*this, "TaskPopup", &TTimelineMonitor::TaskPopupPopup);
    // The group must exist before the first AddRangeItem, which puts its item there. It is
    // exclusive by default, so checking one range clears the other.
    RangeItems = new QActionGroup(this);
    AddRangeItem(1, QStringLiteral("&1 hour"));
    AddRangeItem(6, QStringLiteral("&6 hours"));
    AddRangeItem(24, QStringLiteral("&24 hours"));
    TaskPopup->addSeparator();
    AllTasksItem = AddPopupItem(*this, *TaskPopup, "TimelineAllTasksItem", QStringLiteral("&All tasks"),
                                QStringLiteral("A strip for every task that has told something"), {},
                                &TTimelineMonitor::AllTasksItemClick);
    AllTasksItem->setCheckable(true);
    TimelineTasksMenu = TaskPopup->addMenu(QStringLiteral("&Tasks"));
    TimelineTasksMenu->setObjectName(QStringLiteral("TimelineTasksMenu"));
    TaskPopup->addSeparator();
    EnabledItem = AddPopupItem(*this, *TaskPopup, "EnabledItem", QStringLiteral("&Enabled"), {},
                               QKeySequence(Qt::CTRL | Qt::Key_E), &TTimelineMonitor::EnabledItemClick);
    EnabledItem->setCheckable(true);
}

QAction* TTimelineMonitor::AddRangeItem(int hours, const QString& caption)
{
    const QByteArray name = "TimelineRange" + QByteArray::number(hours) + "Item";
    QAction* item = NewPopupItem(*this, *TaskPopup, name.constData(), caption,
                                 QStringLiteral("Show the ") + HoursText(hours).toLower(), {});
    item->setCheckable(true);
    // TaskPopupPopup compares this number with RangeHours to find the item to check.
    item->setData(hours);
    RangeItems->addAction(item);
    connect(item, &QAction::triggered, this, [this, hours] { RangeItemClick(hours); });
    return item;
}

void TTimelineMonitor::SetTaskNum(std::int16_t, std::int16_t type)
{
    Fields.TaskType = type;
    Tasks.clear();
    RangeHours = DefaultTimelineRange;
    Stale = true;
    // Comes last because it writes the caption, which reads the hours and tasks set above.
    SetEnabled(true);
}

void TTimelineMonitor::SetupTask(const TTaskCTL& settings)
{
    Fields.TaskType = settings.TaskType;
    // Back to the normal state first, so that the geometry below is set on a normal window and not
    // on a minimized or maximized one. If the settings ask for both, minimized wins.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    // A hand-edited profile may give no size; the window then keeps its own.
    const QSize size = settings.Width > 0 && settings.Height > 0 ? QSize(settings.Width, settings.Height) : this->size();
    setGeometry(QRect(QPoint(settings.Left, settings.Top), size));
    if (settings.Minimized)
        setWindowState(windowState() | Qt::WindowMinimized);
    else if (settings.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // Enabled is switched on first, so that the toggle below starts from a known state whatever
    // the window was before.
    SetEnabled(true);
    if (!settings.Enabled)
        ToggleEnabled();
}

void TTimelineMonitor::SetupTimeline(const TTimelineSettings& settings)
{
    // The choice must be in place before SetupTask, whose SetEnabled writes the caption from it.
    RangeHours = settings.RangeHours;
    Tasks = settings.Tasks;
    Stale = true;
    TTaskCTL place;
    place.Minimized = settings.Minimized;
    place.Maximized = settings.Maximized;
    place.Enabled = settings.Enabled;
    place.Left = settings.Left;
    place.Top = settings.Top;
    place.Width = settings.Width;
    place.Height = settings.Height;
    place.TaskNum = Fields.TaskNum;
    place.TaskType = TimelineMonitorType;
    SetupTask(place);
}

TTimelineSettings TTimelineMonitor::FetchTimeline() const
{
    TTaskCTL place;
    // The window's place and state come from the base class; only the hours and tasks are this
    // monitor's own.
    FetchTaskCTL(&place);
    TTimelineSettings settings;
    settings.Minimized = place.Minimized;
    settings.Maximized = place.Maximized;
    settings.Enabled = place.Enabled;
    settings.Left = place.Left;
    settings.Top = place.Top;
    settings.Width = place.Width;
    settings.Height = place.Height;
    settings.RangeHours = RangeHours;
    settings.Tasks = Tasks;
    return settings;
}

void TTimelineMonitor::SetEnabled(bool value)
{
    Fields.Enabled = value;
    setWindowIcon(value ? GoIconBig() : StopIconBig());
    ShowCaption();
    // FormClick does nothing while disabled, so the strips may be behind by now; this makes its
    // next call build them whatever the revision says.
    if (value)
        Stale = true;
}

void TTimelineMonitor::ShowCaption()
{
    // Gives "[All tasks] Timeline * Last 24 hours", or "[Tasks 3 7] Timeline * Disabled!" when
    // switched off.
    const QString state = Fields.Enabled ? HoursText(RangeHours) : QStringLiteral("Disabled!");
    setWindowTitle(QStringLiteral("[%1] Timeline * %2").arg(TasksText(Tasks), state));
}

void TTimelineMonitor::FormClick(QObject*)
{
    if (!Fields.Enabled)
        return;
    const std::uint32_t now = Clock();
    // The minute test keeps the strips moving along when no state changes: from second 119 to 120
    // the quotient goes from 1 to 2 and the strips are built again.
    if (!Stale && History.Revision() == BuiltRevision && now / 60 == BuiltMinute)
        return;
    Rebuild(now);
}

void TTimelineMonitor::Rebuild(std::uint32_t now)
{
    TTimelineModel model;
    model.Build(History, Tasks, RangeHours, now);
    TimelineView->Show(std::move(model));
    // The hours row holds a reference to the view, so it is repainted once the view has the new
    // model.
    TimelineHours->update();
    BuiltRevision = History.Revision();
    BuiltMinute = now / 60;
    Stale = false;
    ++Builds;
}

void TTimelineMonitor::contextMenuEvent(QContextMenuEvent* event)
{
    if (!PopupOverClient(*this, *TaskPopup, *event, TPopupPlace::AtMouse))
        TaskMonitor::contextMenuEvent(event);
}

void TTimelineMonitor::TaskPopupPopup()
{
    // The marks are set anew from the fields here, since settings can change the choice without a
    // click in the menu.
    for (QAction* item : RangeItems->actions())
        item->setChecked(item->data().toInt() == RangeHours);
    AllTasksItem->setChecked(Tasks.empty());
    EnabledItem->setChecked(Fields.Enabled);
    FillTasksMenu();
}

// The tasks that have told something and the ones chosen, each with a check mark when its
// strip is shown.
void TTimelineMonitor::FillTasksMenu()
{
    // Clearing deletes the items the menu owns, and their connections with them, so no pointer to
    // a task's item may be kept.
    TimelineTasksMenu->clear();
    for (std::uint16_t task = 0; task < ActivityTaskCount; ++task) {
        const auto number = static_cast<std::uint8_t>(task);
        const bool chosen = std::find(Tasks.begin(), Tasks.end(), number) != Tasks.end();
        // A chosen task stays listed even if it has told nothing; otherwise it could not be
        // unticked.
        if (!History.Known(task) && !chosen)
            continue;
        QAction* item = TimelineTasksMenu->addAction(QStringLiteral("Task %1").arg(task));
        item->setObjectName(QStringLiteral("TimelineTask%1Item").arg(task));
        item->setCheckable(true);
        item->setChecked(Tasks.empty() || chosen);
        connect(item, &QAction::triggered, this, [this, number](bool checked) { TaskItemClick(number, checked); });
    }
}

void TTimelineMonitor::RangeItemClick(int hours)
{
    RangeHours = hours;
    ShowCaption();
    Rebuild(Clock());
}

void TTimelineMonitor::AllTasksItemClick()
{
    Tasks.clear();
    ShowCaption();
    Rebuild(Clock());
}

// Leaving out one task of all turns "all" into the list of the others.
void TTimelineMonitor::TaskItemClick(std::uint8_t task, bool chosen)
{
    // With tasks 1, 2 and 5 known and none listed, unticking 2 first fills in 1, 2, 5 and then
    // leaves 1, 5. Unticking the only task in the list empties it, which means all again.
    if (Tasks.empty())
        for (std::uint16_t known = 0; known < ActivityTaskCount; ++known)
            if (History.Known(known))
                Tasks.push_back(static_cast<std::uint8_t>(known));
    // Erasing before inserting rules out duplicates, and lower_bound keeps the list ascending,
    // provided it was so before.
    std::erase(Tasks, task);
    if (chosen)
        Tasks.insert(std::lower_bound(Tasks.begin(), Tasks.end(), task), task);
    ShowCaption();
    Rebuild(Clock());
}

void TTimelineMonitor::EnabledItemClick()
{
    ToggleEnabled();
    // The shortcut can bring us here without the menu being opened, so the mark is set here as
    // well.
    EnabledItem->setChecked(Fields.Enabled);
    // Once enabled, the strips are brought up to date without waiting for the next tick; once
    // disabled, this returns at once.
    FormClick(this);
}
