// The main window's commands: what each menu item, pop-up item and tool button does, and
// when it can be used.
#include "MainForm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "activity/ActivityDB.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "common/TaskCTL.h"
#include "history/HistoryRecord.h"
#include "monitors/TaskMonitor.h"
#include "shell/AboutBox.h"
#include "shell/DlgNewTask.h"
#include "shell/FolderPart.h"
#include "shell/LocalPath.h"
#include "shell/ProfileFile.h"
#include "shell/ProgramSettings.h"
#include "shell/PropertiesForm.h"
#include "shell/Scaling.h"
#include "timeline/TimelineMonitor.h"

namespace {

constexpr QPoint DialogOffset{10, 10};
constexpr int NumberedWindows = 9;
// A resizable monitor tiled beside fixed ones keeps at least this much room, in design pixels.
constexpr int MinimumTileWidth = 80;

std::vector<TTileRect> IconSizes(const QList<TaskMonitor*>& monitors)
{
    std::vector<TTileRect> sizes;
    for (const TaskMonitor* monitor : monitors)
        sizes.push_back({0, 0, monitor->width(), monitor->height()});
    return sizes;
}

TFileDialogRequest HistoryDialog(bool inbound)
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Open mail history");
    // Both cases: the mailer's file names come from systems without case.
    request.Filter = inbound ? QStringLiteral("Mail history (INB*.HIS inb*.his)")
                             : QStringLiteral("Mail history (OUTB*.HIS outb*.his)");
    request.DefaultSuffix = QStringLiteral("HIS");
    request.Folder = FromLocalPath(ProgramSettings.HistoryDir);
    request.FileName = QString::fromLatin1(inbound ? InboundHistoryName : OutboundHistoryName);
    // The monitor only reads; history files on a read-only share are watched too.
    request.MustBeWritable = false;
    return request;
}

// A history monitor without a saved place: SetupTask gives it its default place and size.
TTaskCTL HistorySettings(bool inbound, const std::string& fileName)
{
    TTaskCTL settings;
    settings.Enabled = true;
    settings.Top = -1;
    settings.Left = -1;
    settings.Height = -1;
    settings.Width = 0;
    settings.TaskNum = inbound ? InboundHistoryTask : OutboundHistoryTask;
    settings.TaskType = HistoryMonitorType;
    settings.HistoryFile = fileName;
    return settings;
}

// Both cases: profiles come from systems whose file names have no case.
const char* const ProfileFilter = "Monitor profile (*.MPR *.mpr)";
const char* const AllFilesFilter = "All files (*)";

TFileDialogRequest ProfileDialog(TFileDialogRequest::TMode mode, const char* title, const QString& filter)
{
    return {mode, title, filter, QStringLiteral("MPR"), FromLocalPath(ProfileFolder),
            QStringLiteral("newvelmo.mpr")};
}

} // namespace

void TMainForm::UpdateCommandStates()
{
    const qsizetype count = Monitors().size();
    if (count == LastChildCount)
        return;
    for (const TCommand& command : Commands)
        if (command.Rule != TEnableRule::Always)
            ShowCommandState(command, CommandEnabled(command, count > 0));
    LastChildCount = count;
}

bool TMainForm::CommandEnabled(const TCommand& command, bool anyMonitor) const
{
    switch (command.Rule) {
    case TEnableRule::AnyMonitor:
        return anyMonitor;
    case TEnableRule::AnyMonitorAndProfile:
        return anyMonitor && !CurrentProfile.empty();
    case TEnableRule::HistoryClosed:
        return ValidateNewTask(command.HistoryTask);
    case TEnableRule::Always:
        break;
    }
    return true;
}

void TMainForm::ShowCommandState(const TCommand& command, bool enabled)
{
    for (QAction* item : {command.MenuItem, command.PopupItem})
        if (item)
            item->setEnabled(enabled);
    if (command.Button)
        command.Button->setEnabled(enabled);
    // One history monitor per direction: the item is checked while it is open.
    if (command.Rule == TEnableRule::HistoryClosed)
        command.MenuItem->setChecked(!enabled);
}

// A reader stuck on a share that stopped answering is left behind at once.
void TMainForm::FileExit()
{
    Exiting = true;
    Timer1->stop();
    Reader.reset();
    DatabaseOpen = false;
    close();
}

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
    if (dialog.exec() == QDialog::Accepted && dialog.TaskNum() >= 0)
        CreateTaskMonitor(dialog.TaskNum(), dialog.MonitorType());
    UpdateCommandStates();
}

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
    TileMode = TTileMode::Vertical;
    Tile();
}

void TMainForm::WindowTileHItemClick()
{
    TileMode = TTileMode::Horizontal;
    Tile();
}

void TMainForm::Tile()
{
    QList<TaskMonitor*> tiled = Monitors();
    tiled.removeIf([](const TaskMonitor* monitor) { return monitor->isMinimized(); });
    const QRect area = TileArea();
    // A fixed-size monitor keeps its size; the others share the rest.
    std::vector<TTileRect> sizes;
    for (const TaskMonitor* monitor : tiled)
        sizes.push_back(monitor->minimumSize() == monitor->maximumSize() ? TTileRect{0, 0, monitor->width(), monitor->height()}
                                                                         : TTileRect{});
    const std::vector<TTileRect> places = TileRects(area.width(), area.height(), sizes, TileMode, Scaled(MinimumTileWidth));
    for (qsizetype i = 0; i < tiled.size(); ++i) {
        const TTileRect& place = places[static_cast<std::size_t>(i)];
        if (tiled[i]->isMaximized())
            tiled[i]->showNormal();
        tiled[i]->setGeometry(place.Left, place.Top, place.Width, place.Height);
    }
}

QRect TMainForm::TileArea() const
{
    // Tiled windows stop above the row of minimized ones, which stay reachable.
    const QSize client = MdiArea->viewport()->size();
    int bottom = client.height();
    for (const TTileRect& icon : IconRects(IconSizes(MinimizedMonitors()), client.width(), client.height()))
        bottom = std::min(bottom, icon.Top);
    return {0, 0, client.width(), bottom};
}

void TMainForm::WindowCascade()
{
    MdiArea->cascadeSubWindows();
}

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
    for (qsizetype i = 0; i < icons.size(); ++i)
        icons[i]->move(places[static_cast<std::size_t>(i)].Left, places[static_cast<std::size_t>(i)].Top);
}

void TMainForm::WindowMiniAllItemClick()
{
    const QList<TaskMonitor*> monitors = Monitors();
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
    LastChildCount = -1;
    UpdateCommandStates();
    UpdateWindowList();
}

void TMainForm::UpdateWindowList()
{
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
        // No check box: the items choose a window, they switch nothing on or off.
        QAction* item = WndwMenu->addAction(number.arg(i + 1) + title.replace('&', "&&"));
        connect(item, &QAction::triggered, monitor, [this, monitor] { MdiArea->setActiveSubWindow(monitor); });
        WindowListItems.append(item);
    }
}



void TMainForm::TaskIHisMonItemClick()
{
    OpenHistoryMonitor(true);
}

void TMainForm::TaskOHisMonItemClick()
{
    OpenHistoryMonitor(false);
}

void TMainForm::OpenHistoryMonitor(bool inbound)
{
    const QString chosen = FileDialog(this, HistoryDialog(inbound));
    if (chosen.isEmpty())
        return;
    CreateSetUpMonitor(HistorySettings(inbound, ToLocalPath(chosen)));
}



void TMainForm::FileOpen()
{
    const QString chosen =
        FileDialog(this, ProfileDialog(TFileDialogRequest::TMode::Open, "Open Profile", ProfileFilter));
    if (chosen.isEmpty())
        return;
    const std::string fileName = ToLocalPath(chosen);
    ProfileFolder = FolderPart(fileName);
    LoadProfile(fileName, false);
}

void TMainForm::FileSave()
{
    if (CurrentProfile.empty())
        return;
    if (const std::optional<std::string> failure = WriteProfile(CurrentProfile, CurrentSetup()))
        QMessageBox::critical(this, "Error", QString::fromStdString(*failure));
}

void TMainForm::FileSaveAs()
{
    const QString filter = QStringLiteral("%1;;%2").arg(ProfileFilter, AllFilesFilter);
    const QString chosen = FileDialog(this, ProfileDialog(TFileDialogRequest::TMode::Save, "Save Profile As", filter));
    if (chosen.isEmpty())
        return;
    const std::string fileName = ToLocalPath(chosen);
    ProfileFolder = FolderPart(fileName);
    CurrentProfile = fileName;
    FileSave();
    UpdateTitle();
}

void TMainForm::LoadDefaultProfile()
{
    LoadProfile(ProgramSettings.DefaultProfile, true);
}

// A file that is no profile leaves the open monitors as they are.
void TMainForm::LoadProfile(const std::string& fileName, bool keepVisible)
{
    const std::optional<TProfile> profile = ReadProfile(fileName);
    if (!keepVisible)
        hide();
    // The new windows are brought to the front one by one, and the client area does so
    // again when it is shown; either would hand a maximized state on to another window.
    MdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    if (profile) {
        CurrentProfile = fileName;
        TaskCloseAllItemClick();
        ApplyProfileWindow(*profile);
        // As the New Task Monitor dialog: one monitor per task, whatever keys the file holds
        // for it ("5", "05", ...).
        std::set<std::int16_t> watched;
        for (const TTaskCTL& settings : profile->Monitors)
            if (watched.insert(settings.TaskNum).second)
                CreateSetUpMonitor(settings);
        for (const TTimelineSettings& settings : profile->Timelines)
            CreateSetUpTimeline(settings);
    } else {
        CurrentProfile.clear();
    }
    if (!keepVisible) {
        show();
        TakePendingFramePlace();
    }
    MdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    UpdateTitle();
    UpdateCommandStates();
    WindowArrange();
}

void TMainForm::ApplyProfileWindow(const TProfile& profile)
{
    ProgramSettings.HideBorder = profile.HideBorder;
    ProgramSettings.HideStatusbar = profile.HideStatusbar;
    ProgramSettings.HideToolbar = profile.HideToolbar;
    ProgramSettings.HideMenu = profile.HideMenu;
    SpeedBar->setVisible(!profile.HideToolbar);
    Panel1->setVisible(!profile.HideStatusbar);
    SetTitleBar(!profile.HideBorder);
    // The menu is taken away only when the window is next shown; one that the profile
    // shows comes back now, so that the flag and the window agree.
    if (!profile.HideMenu)
        AttachMenu();
    // 0 is what a profile without a placement reads as.
    if (profile.WinPosX != 0 && profile.WinPosY != 0)
        MoveFrame({profile.WinPosX, profile.WinPosY});
    if (profile.WinPosW != 0 && profile.WinPosH != 0)
        resize(ScreenFitted({profile.WinPosW, profile.WinPosH}));
    KeepOnScreen();
}

// A monitor from saved or built settings; types without a window are left out.
void TMainForm::CreateSetUpMonitor(const TTaskCTL& settings)
{
    TaskMonitor* monitor = CreateMonitorWindow(settings.TaskType, *this);
    if (!monitor)
        return;
    AddMonitor(monitor);
    monitor->show();
    MdiArea->setActiveSubWindow(monitor);
    monitor->SetupTask(settings);
    FitIntoClientArea(*monitor);
}

TProfile TMainForm::CurrentSetup() const
{
    TProfile profile;
    // Position with the frame, size without it: what move and resize take back.
    profile.WinPosX = static_cast<std::int16_t>(x());
    profile.WinPosY = static_cast<std::int16_t>(y());
    profile.WinPosW = static_cast<std::int16_t>(width());
    profile.WinPosH = static_cast<std::int16_t>(height());
    profile.HideBorder = ProgramSettings.HideBorder;
    profile.HideStatusbar = ProgramSettings.HideStatusbar;
    profile.HideToolbar = ProgramSettings.HideToolbar;
    profile.HideMenu = ProgramSettings.HideMenu;
    for (const TaskMonitor* monitor : Monitors()) {
        TTaskCTL settings;
        monitor->FetchTaskCTL(&settings);
        if (settings.TaskType != TimelineMonitorType)
            profile.Monitors.push_back(settings);
    }
    profile.Timelines = TimelineSetups();
    return profile;
}


void TMainForm::contextMenuEvent(QContextMenuEvent* event)
{
    // Opens to the left of the mouse.
    MainPopup->popup(event->globalPos() - QPoint(MainPopup->sizeHint().width(), 0));
}

void TMainForm::MainPopupPopup()
{
    PopupHideBorderItem->setChecked(ProgramSettings.HideBorder);
    PopupHideTBItem->setChecked(ProgramSettings.HideToolbar);
    PopupHideSBItem->setChecked(ProgramSettings.HideStatusbar);
    PopupHideMItem->setChecked(ProgramSettings.HideMenu);
}

void TMainForm::PopupHideBorderItemClick()
{
    ProgramSettings.HideBorder = !ProgramSettings.HideBorder;
    SetTitleBar(!ProgramSettings.HideBorder);
    PopupHideBorderItem->setChecked(ProgramSettings.HideBorder);
}

void TMainForm::PopupHideTBItemClick()
{
    ProgramSettings.HideToolbar = !ProgramSettings.HideToolbar;
    SpeedBar->setVisible(!ProgramSettings.HideToolbar);
    PopupHideTBItem->setChecked(ProgramSettings.HideToolbar);
}

void TMainForm::PopupHideSBItemClick()
{
    ProgramSettings.HideStatusbar = !ProgramSettings.HideStatusbar;
    Panel1->setVisible(!ProgramSettings.HideStatusbar);
    PopupHideSBItem->setChecked(ProgramSettings.HideStatusbar);
    // The client area changed height: lay it out now so the icons go to its new bottom.
    centralWidget()->layout()->activate();
    WindowArrange();
}

void TMainForm::PopupHideMItemClick()
{
    ProgramSettings.HideMenu = !ProgramSettings.HideMenu;
    if (ProgramSettings.HideMenu)
        ProgramSettings.HideMenu = RemoveMenu();
    else
        AttachMenu();
    PopupHideMItem->setChecked(ProgramSettings.HideMenu);
}


void TMainForm::FilePropertiesItemClick()
{
    bool databasePathChanged = false;
    {
        TPropertiesForm properties(this);
        properties.SetMonitorsOpen(!Monitors().isEmpty());
        databasePathChanged = properties.exec() == QDialog::Accepted && properties.DatabasePathChanged();
    }
    SpeedBar->setVisible(!ProgramSettings.HideToolbar);
    Panel1->setVisible(!ProgramSettings.HideStatusbar);
    Alerts.ApplySettings();
    // The client area may have changed height: lay it out now so the icons go to its bottom.
    centralWidget()->layout()->activate();
    WindowArrange();
    if (databasePathChanged)
        OpenDatabaseFolder();
}
