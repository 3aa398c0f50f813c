// Creating, arranging and closing monitor windows, the window list and the About box.
#include "MainForm.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <algorithm>
#include <vector>

#include "common/MonitorTypes.h"
#include "monitors/TaskMonitor.h"
#include "shell/AboutBox.h"
#include "shell/DlgNewTask.h"

namespace {

constexpr QPoint DialogOffset{10, 10};
// A mnemonic is a single key, so only the numbers 1 to 9 can have one.
constexpr int NumberedWindows = 9;

// Left and Top stay 0, as IconRects reads only the width and height.
std::vector<TTileRect> IconSizes(const QList<TaskMonitor*>& monitors)
{
    std::vector<TTileRect> sizes;
    for (const TaskMonitor* monitor : monitors)
        sizes.push_back({0, 0, monitor->width(), monitor->height()});
    return sizes;
}

} // namespace

// True when no open monitor has this task number. CreateTaskMonitor does not repeat the test, so
// its callers have to make it first.
bool TMainForm::ValidateNewTask(std::int16_t task) const
{
    const QList<TaskMonitor*> monitors = Monitors();
    return std::none_of(monitors.begin(), monitors.end(),
                        [task](const TaskMonitor* monitor) { return monitor->FetchTaskNum() == task; });
}

void TMainForm::FileNew()
{
    TDlgNewTask dialog([this](std::int16_t task) { return ValidateNewTask(task); }, this);
    dialog.move(pos() + DialogOffset);
    // A negative task number creates nothing, even when the dialog was accepted.
    if (dialog.exec() == QDialog::Accepted && dialog.TaskNum() >= 0)
        CreateTaskMonitor(dialog.TaskNum(), dialog.MonitorType());
    UpdateCommandStates();
}

// Does nothing for a type outside the range or when no window could be made. The monitor gets its
// task before it is shown, so it never appears without one, and is made the active window last.
void TMainForm::CreateTaskMonitor(std::int16_t task, std::int16_t type)
{
    // History monitors come from the Task menu, never from this dialog.
    if (type < StandardMonitorType || type > TrafficLightMonitorType)
        return;
    TaskMonitor* monitor = CreateMonitorWindow(type, *this);
    if (!monitor)
        return;
    AddMonitor(monitor);
    monitor->SetTaskNum(task, type);
    monitor->show();
    MdiArea->setActiveSubWindow(monitor);
}

void TMainForm::WindowTile()
{
    // Tile takes the mode from this member, so it is set before the call and stays in force for
    // later ones.
    TileMode = TTileMode::Vertical;
    Tile();
}

void TMainForm::WindowTileItemClick()
{
    WindowTile();
}

void TMainForm::WindowTileHItemClick()
{
    TileMode = TTileMode::Horizontal;
    Tile();
}

void TMainForm::Tile()
{
    QList<TaskMonitor*> tiled = Monitors();
    // Minimized windows get no strip; TileArea keeps their row free instead.
    tiled.removeIf([](const TaskMonitor* monitor) { return monitor->isMinimized(); });
    const QRect area = TileArea();
    // One place for each window in the same order, so one index serves both lists. Three windows
    // side by side in a width of 1000 get 333, 333 and 334.
    const std::vector<TTileRect> places = TileRects(area.width(), area.height(), static_cast<int>(tiled.size()), TileMode);
    for (qsizetype i = 0; i < tiled.size(); ++i) {
        const TTileRect& place = places[static_cast<std::size_t>(i)];
        // A maximized window is restored first, so that it takes its strip instead of still
        // filling the area.
        if (tiled[i]->isMaximized())
            tiled[i]->showNormal();
        tiled[i]->setGeometry(place.Left, place.Top, place.Width, place.Height);
    }
}

QRect TMainForm::TileArea() const
{
    // Tiled windows stop above the row of minimized ones, which stay reachable.
    const QSize client = MdiArea->viewport()->size();
    // Starts at the full height, which stands when nothing is minimized. In a height of 600, one
    // row of icons 30 high lowers it to 570.
    int bottom = client.height();
    for (const TTileRect& icon : IconRects(IconSizes(MinimizedMonitors()), client.width(), client.height()))
        bottom = std::min(bottom, icon.Top);
    return {0, 0, client.width(), bottom};
}

void TMainForm::WindowCascade()
{
    MdiArea->cascadeSubWindows();
}

// Keeps the order of Monitors(). TileArea and WindowArrange both build on this list, so the room
// one leaves is the room the other fills.
QList<TaskMonitor*> TMainForm::MinimizedMonitors() const
{
    QList<TaskMonitor*> minimized = Monitors();
    minimized.removeIf([](const TaskMonitor* monitor) { return !monitor->isMinimized(); });
    return minimized;
}

void TMainForm::WindowArrange()
{
    const QList<TaskMonitor*> icons = MinimizedMonitors();
    const QSize client = MdiArea->viewport()->size();
    const std::vector<TTileRect> places = IconRects(IconSizes(icons), client.width(), client.height());
    // Only the position changes; the icons keep the sizes the places were worked out from.
    for (qsizetype i = 0; i < icons.size(); ++i)
        icons[i]->move(places[static_cast<std::size_t>(i)].Left, places[static_cast<std::size_t>(i)].Top);
}

void TMainForm::WindowMiniAllItemClick()
{
    const QList<TaskMonitor*> monitors = Monitors();
    // Runs from the last monitor to the first, so the first is minimized last. Traffic lights are
    // passed over, here and in WindowRestMiniItemClick.
    for (auto monitor = monitors.crbegin(); monitor != monitors.crend(); ++monitor)
        if ((*monitor)->FetchTaskType() != TrafficLightMonitorType && !(*monitor)->isMinimized())
            (*monitor)->showMinimized();
}

void TMainForm::WindowRestMiniItemClick()
{
    for (TaskMonitor* monitor : Monitors())
        if (monitor->FetchTaskType() != TrafficLightMonitorType && monitor->isMinimized())
            monitor->showNormal();
}

void TMainForm::TaskCloseAllItemClick()
{
    // close only sends a close event, so a monitor that ignores it stays open.
    for (TaskMonitor* monitor : Monitors())
        monitor->close();
}

void TMainForm::HelpAbout()
{
    TAboutBox about(this);
    about.exec();
}

void TMainForm::WndwMenuClick()
{
    // No count of windows is -1, so a comparison with the last count finds a difference. It has to
    // be set before UpdateCommandStates runs.
    LastChildCount = -1;
    UpdateCommandStates();
    UpdateWindowList();
}

// Builds the list anew each time. The separator is kept in WindowListItems like the entries, so it
// goes with them, and without monitors none is added.
void TMainForm::UpdateWindowList()
{
    // Deleting an action also takes it off the menu. qDeleteAll leaves the pointers in the list,
    // so it must be cleared before new ones are added.
    qDeleteAll(WindowListItems);
    WindowListItems.clear();
    const QList<TaskMonitor*> monitors = Monitors();
    if (monitors.isEmpty())
        return;
    WindowListItems.append(WndwMenu->addSeparator());
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        TaskMonitor* monitor = monitors[i];
        const QString number = i < NumberedWindows ? QStringLiteral("&%1 ") : QStringLiteral("%1 ");
        QString title = monitor->windowTitle();
        // The number is filled in before the title is joined on, so a "%1" in a title stays as it
        // is. Doubling turns "A&B" into "A&&B", which the menu shows as "A&B" instead of taking B
        // as a mnemonic.
        QAction* item = WndwMenu->addAction(number.arg(i + 1) + title.replace('&', "&&"));
        item->setCheckable(true);
        item->setChecked(monitor == MdiArea->activeSubWindow());
        // With the monitor as context the connection ends when it is deleted, so an entry left in
        // the menu cannot activate a window that is gone.
        connect(item, &QAction::triggered, monitor, [this, monitor] { MdiArea->setActiveSubWindow(monitor); });
        WindowListItems.append(item);
    }
}
