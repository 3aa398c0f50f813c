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
#include <QWindow>
#include <QStatusTipEvent>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "activity/ActivityLayout.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "filelayer/SharedFile.h"
#include "monitors/TaskMonitor.h"
#include "shell/DlgNewTask.h"
#include "shell/FolderPart.h"
#include "shell/IniLocation.h"
#include "shell/LocalPath.h"
#include "shell/MainWindowTexts.h"
#include "shell/ProgramSettings.h"

namespace {

// Where the window was designed to open; saved settings may move it.
constexpr QPoint DesignedPosition{194, 579};

} // namespace

TMainForm::TMainForm(TMonitorCreator createMonitor, const TClock& clock, QWidget* parent)
    : QMainWindow(parent), CreateMonitorWindow(std::move(createMonitor)), WallClock(clock),
      Alerts(*this, ProgramSettings.Alerts, WallClock)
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
    MoveFrame(DesignedPosition);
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
    // The user's own folder, beside the settings, never the program's.
    ProfileFolder = FolderPart(SettingsFileName(ProgramSettings.IniFolder));
    ReadProgramSettings(ProgramSettings);
}

void TMainForm::RestorePlacement()
{
    const TProgramSettings& s = ProgramSettings;
    if (s.RestoreWinPos && s.WinPosX >= 0 && s.WinPosY >= 0)
        MoveFrame({s.WinPosX, s.WinPosY});
    if (s.RestoreWinSize && s.WinPosW >= 0 && s.WinPosH >= 0)
        resize(ScreenFitted({s.WinPosW, s.WinPosH}));
}

// The saved place is the frame's. Until the window manager has framed the window its frame
// is unknown, and a move would put the client area there instead: the window would creep
// by the frame's size at every start. So the place is taken again once the frame is known.
void TMainForm::MoveFrame(QPoint place)
{
    move(place);
    if (!FrameKnown())
        PendingFramePlace = place;
}

// The window system's own answer: the widget's copy of the frame may still be the empty
// one it had before the window manager framed the window.
bool TMainForm::FrameKnown() const
{
    return isVisible() && windowHandle() &&
           (!windowHandle()->frameMargins().isNull() || windowFlags().testFlag(Qt::FramelessWindowHint));
}

// From the client area, which the widget knows at once, and the window system's margins.
QRect TMainForm::FrameRect() const
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return geometry().marginsAdded(frame);
}

// The client area goes where the frame's margins put it below `place`.
void TMainForm::MoveFrameNow(QPoint place)
{
    if (!windowHandle()) {
        move(place);
        return;
    }
    const QMargins frame = windowHandle()->frameMargins();
    setGeometry(QRect(place + QPoint(frame.left(), frame.top()), size()));
}

// At the tick: by then the window manager has framed the window, which it need not tell by
// a move.
void TMainForm::TakePendingFramePlace()
{
    if (!PendingFramePlace || !FrameKnown())
        return;
    PlaceFrame(*std::exchange(PendingFramePlace, std::nullopt));
}

// A size read from a file: no larger than the screen's free area less the frame, whatever
// the file says, so the title bar stays reachable and no absurd size is ever painted.
QSize TMainForm::ScreenFitted(QSize wanted) const
{
    const QScreen* display = screen();
    if (!display)
        return wanted;
    const QSize frame = FrameRect().size() - geometry().size();
    return wanted.boundedTo(display->availableGeometry().size() - frame);
}

// A monitor placed from a file lies inside the client area: a resizable one no larger than
// it, and each with its top left where it can be reached.
void TMainForm::FitIntoClientArea(TaskMonitor& monitor) const
{
    if (monitor.isMinimized() || monitor.isMaximized())
        return;
    const QSize client = MdiArea->viewport()->size();
    QSize size = monitor.size();
    if (monitor.minimumSize() != monitor.maximumSize())
        size = size.boundedTo(client);
    const int left = std::clamp(monitor.x(), 0, std::max(0, client.width() - size.width()));
    const int top = std::clamp(monitor.y(), 0, std::max(0, client.height() - size.height()));
    monitor.setGeometry(left, top, size.width(), size.height());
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
        TakePendingFramePlace();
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
    PlaceFrame(FrameRect().topLeft());
}

// Puts the frame at `place`, or as near as keeps it inside the screen's free area.
void TMainForm::PlaceFrame(QPoint place)
{
    if (const QScreen* display = screen()) {
        // The frame is known only once the window is shown: fit the size again with it.
        resize(ScreenFitted(size()));
        const QRect room = display->availableGeometry();
        const QSize frame = FrameRect().size();
        place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - frame.width() + 1)));
        place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1)));
    }
    if (place != FrameRect().topLeft())
        MoveFrameNow(place);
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
    TakePendingFramePlace();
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

// Start-up stays quiet: the clock's tool tip and the status bar tell what the asterisk means.
void TMainForm::ShowDatabaseProblem(bool open, std::uint16_t error)
{
    std::string problem =
        open ? std::string() : DatabaseProblemText(ProgramSettings.DatabaseDir + ActivityDatabaseName, error);
    if (problem == FDatabaseProblem)
        return;
    FDatabaseProblem = std::move(problem);
    CurrentTime->setToolTip(QString::fromStdString(FDatabaseProblem));
    ShowHint({});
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

// The free part of the status bar: the hint under the mouse, or else what keeps the
// database closed.
void TMainForm::ShowHint(const QString& hint)
{
    StatusText = hint.isEmpty() ? QString::fromStdString(FDatabaseProblem) : hint;
    FitStatusText();
}

// A long text ends in an ellipsis before the indicator panels rather than running under them.
void TMainForm::FitStatusText()
{
    const int room = PnlStatusMail->x() - Panel1->contentsRect().left() - 2 * Panel1->indent();
    Panel1->setText(Panel1->fontMetrics().elidedText(StatusText, Qt::ElideRight, std::max(0, room)));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        FitStatusText();
    return QMainWindow::eventFilter(watched, event);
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
