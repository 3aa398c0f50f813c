#include "MainForm.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QStatusTipEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "monitors/TaskMonitor.h"
#include "shell/DlgNewTask.h"
#include "shell/IniLocation.h"
#include "shell/LocalPath.h"
#include "shell/MainWindowTexts.h"
#include "shell/ProgramSettings.h"

namespace {

// Where the window was designed to open; saved settings may move it.
constexpr QPoint DesignedPosition{194, 579};

} // namespace

TMainForm::TMainForm(TMonitorCreator createMonitor, const TClock& clock, QWidget* parent)
    : QMainWindow(parent), CreateMonitorWindow(std::move(createMonitor)), TimelineClock(clock),
      Alerts(*this, ProgramSettings.Alerts)
{
    CreateMainMenu();
    CreatePopup();
    CreateClientArea();
    CreateCommands();
    CreateTimer();
    ConnectTray();
    FormCreate();
}

void TMainForm::FormCreate()
{
    move(DesignedPosition);
    ReadSettings();
    Alerts.ApplySettings();
    RestorePlacement();
    LastNewMonitorType = ProgramSettings.DefaultMT;
    FillTimelineHistory();
    StartReader();
    Reader->Open(ProgramSettings.DatabaseDir);
    Timer1Timer();
    LastChildCount = -1;
    UpdateCommandStates();
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &TMainForm::IdleCheck);
    SpeedBar->setVisible(!ProgramSettings.HideToolbar);
    Panel1->setVisible(!ProgramSettings.HideStatusbar);
    SetTitleBar(!ProgramSettings.HideBorder);
    UpdateTitle();
}

void TMainForm::ReadSettings()
{
    std::vector<std::string> args;
    for (const QString& arg : QCoreApplication::arguments().mid(1))
        args.push_back(ToLocalPath(arg));
    ProgramSettings.IniFolder = IniFolderFromArguments(args);
    ProgramSettings.ProgramFolder = AppendSeparator(ToLocalPath(QCoreApplication::applicationDirPath()));
    ProfileFolder = ProgramSettings.ProgramFolder;
    ReadProgramSettings(ProgramSettings);
}

void TMainForm::RestorePlacement()
{
    const TProgramSettings& s = ProgramSettings;
    if (s.RestoreWinPos && s.WinPosX >= 0 && s.WinPosY >= 0)
        move(s.WinPosX, s.WinPosY);
    if (s.RestoreWinSize && s.WinPosW >= 0 && s.WinPosH >= 0)
        resize(s.WinPosW, s.WinPosH);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A restore from the task bar is not a showing of the window.
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::FormShow()
{
    if (!ShownBefore) {
        ShownBefore = true;
        KeepOnScreen();
        if (!ProgramSettings.DefaultProfile.empty())
            LoadDefaultProfile();
    }
    if (ProgramSettings.HideMenu)
        ProgramSettings.HideMenu = RemoveMenu();
}

// The designed or saved place can lie partly beyond a smaller screen than it was made
// for; a window the user cannot reach is of no use, so it is moved back inside.
void TMainForm::KeepOnScreen()
{
    const QScreen* display = screen();
    if (!display)
        return;
    const QRect room = display->availableGeometry();
    const QRect frame = frameGeometry();
    const int left = std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1));
    const int top = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1));
    if (left != frame.left() || top != frame.top())
        move(left, top);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!Exiting && Alerts.ClosesToTray()) {
        event->ignore();
        hide();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose()
{
    // Position with the frame, size without it: what move and resize take back at start.
    if (ProgramSettings.RestoreWinPos) {
        ProgramSettings.WinPosX = static_cast<std::int16_t>(x());
        ProgramSettings.WinPosY = static_cast<std::int16_t>(y());
    }
    if (ProgramSettings.RestoreWinSize) {
        ProgramSettings.WinPosW = static_cast<std::int16_t>(width());
        ProgramSettings.WinPosH = static_cast<std::int16_t>(height());
    }
    if (const std::optional<std::string> failure = WriteClosingSettings(ProgramSettings))
        QMessageBox::critical(this, "Error", QString::fromStdString(*failure));
}

// A tick without an answer polls no monitor and leaves the indicators as they are.
void TMainForm::Timer1Timer()
{
    if (std::optional<TTickAnswer> answer = Reader->Tick([this] { return TickRequest(); }))
        ApplyAnswer(*answer);
    else if (Reader->Stale())
        ShowStale();
    ShowClock();
    if (LastChildCount != Monitors().size())
        UpdateCommandStates();
}

void TMainForm::ShowClock()
{
    const QString text = QString::fromStdString(ClockText(LocalNow(), DatabaseOpen));
    if (CurrentTime->text() != text)
        CurrentTime->setText(text);
}

void TMainForm::ShowIndicators()
{
    PnlStatusMail->setText(Indicators.MailWaiting() ? "Mail" : "");
    PnlStatusFax->setText(Indicators.FaxWaiting() ? "Fax" : "");
    PnlStatusUD->setText(Indicators.Undialable() ? "UnDial" : "");
}

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::ShowHint(const QString& hint)
{
    Panel1->setText(hint);
}

void TMainForm::UpdateTitle()
{
    setWindowTitle(QString::fromStdString(MainWindowTitle(windowTitle().toStdString(), CurrentProfile)));
}

QList<TaskMonitor*> TMainForm::Monitors() const
{
    QList<TaskMonitor*> monitors;
    for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* monitor = qobject_cast<TaskMonitor*>(window))
            monitors.append(monitor);
    return monitors;
}

void TMainForm::AddMonitor(TaskMonitor* monitor)
{
    MdiArea->addSubWindow(monitor);
}

void TMainForm::IdleCheck()
{
    // Catches monitors closed between ticks; does nothing while the count holds.
    UpdateCommandStates();
}

void TMainForm::StretchHorizontally(TaskMonitor& monitor)
{
    monitor.setGeometry(0, monitor.y(), MdiArea->viewport()->width(), monitor.height());
}

void TMainForm::StretchVertically(TaskMonitor& monitor)
{
    // The height of the client area, whichever bars are shown around it.
    monitor.setGeometry(monitor.x(), 0, monitor.width(), MdiArea->viewport()->height());
}

void TMainForm::SetTitleBar(bool show)
{
    if (windowFlags().testFlag(Qt::FramelessWindowHint) != show)
        return;
    // A new frame would be put where the old frame was; the client area stays put instead.
    const QRect client = geometry();
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, !show);
    setGeometry(client);
    if (visible)
        this->show();
}

bool TMainForm::RemoveMenu()
{
    // A menu bar that the desktop shows outside the window cannot be taken away.
    if (menuBar()->isNativeMenuBar())
        return false;
    menuBar()->hide();
    return true;
}

void TMainForm::AttachMenu()
{
    menuBar()->show();
}
