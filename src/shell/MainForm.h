#pragma once

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "monitors/Clock.h"
#include "monitors/MonitorFactory.h"
#include "monitors/MonitorHost.h"
#include "shell/FileDialogs.h"
#include "shell/LocaleDateTimeFormatter.h"
#include "shell/MainWindowAlerts.h"
#include "shell/ReaderThread.h"
#include "shell/TileLayout.h"
#include "timeline/StateFeed.h"
#include "timeline/StateHistory.h"
#include "timeline/TimelineSettings.h"

class QAction;
class QFrame;
class QKeySequence;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolButton;
class TaskMonitor;
class TTimelineMonitor;
struct TProfile;
struct TTaskCTL;

// Makes an unset-up monitor window of a type, or nullptr for a type without one.
using TMonitorCreator = std::function<TaskMonitor*(std::int16_t type, TMonitorHost& host)>;

// The frame of the monitor program: menus, tool bar, status bar and the client area whose
// child windows are the monitors. Its 500 ms timer drives every poll of the program.
class TMainForm : public QMainWindow, public TMonitorHost {
    Q_OBJECT

public:
    // The clock gives the times of the timelines' states.
    explicit TMainForm(TMonitorCreator createMonitor = CreateMonitor, const TClock& clock = SharedSystemClock(),
                       QWidget* parent = nullptr);

    TMonitorKey NewMonitorKey() override { return ++LastMonitorKey; }
    void Invalidate(std::uint16_t task) override;
    [[nodiscard]] const TTaskFetch* TaskFetch(const TTaskWanted& wanted) override;
    [[nodiscard]] const THistoryFound* HistoryFound(const THistoryWanted& wanted) override;
    [[nodiscard]] const TDateTimeFormatter& Formatter() const override { return DateTimeFormatter; }
    void StretchHorizontally(TaskMonitor& monitor) override;
    void StretchVertically(TaskMonitor& monitor) override;
    [[nodiscard]] const TClock& Clock() const override { return Alerts.Clock(); }
    [[nodiscard]] const TStuckLimits& StuckLimits() const override;
    void MonitorStopped(TaskMonitor& monitor, const std::string& caption) override;
    void MonitorStuck(TaskMonitor& monitor, const std::string& line) override;
    [[nodiscard]] std::string DatabaseProblem() const override { return FDatabaseProblem; }

    // The monitor windows in the order they were created.
    [[nodiscard]] QList<TaskMonitor*> Monitors() const;
    // Puts a new monitor window into the client area, which owns it from then on.
    void AddMonitor(TaskMonitor* monitor);
    // True when no open monitor window watches `task`.
    [[nodiscard]] bool ValidateNewTask(std::int16_t task) const;
    // Tests choose files here instead of in the desktop's dialog.
    void SetFileDialog(TFileDialog dialog) { FileDialog = std::move(dialog); }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // When a command can be used; UpdateCommandStates applies it to all of its items.
    enum class TEnableRule { Always, AnyMonitor, AnyMonitorAndProfile, HistoryClosed };
    // One command: what runs it, where the user finds it and when it can be used.
    struct TCommand {
        void (TMainForm::*Handler)() = nullptr;
        QAction* MenuItem = nullptr;
        QAction* PopupItem = nullptr;
        QToolButton* Button = nullptr;
        TEnableRule Rule = TEnableRule::Always;
        // For HistoryClosed: the history task that has at most one monitor.
        std::int16_t HistoryTask = 0;
    };

    // Building the window (MainFormBuild.cpp).
    void CreateMainMenu();
    void CreateFileMenu();
    void CreateTaskMenu();
    void CreateWindowMenu();
    void CreateHelpMenu();
    void CreatePopup();
    void CreateSpeedBar();
    void CreateStatusBar();
    void CreateClientArea();
    void CreateTimer();
    void CreateCommands();
    QAction* AddItem(QMenu& menu, const char* name, const char* caption, const char* hint = "");
    QToolButton* AddSpeedButton(const char* name, int left, const char* icon, const char* hint);
    QLabel* AddStatusPanel(const char* name, int width, const char* hint);

    // Life of the window and the poll tick (MainForm.cpp).
    void FormCreate();
    void ReadSettings();
    void RestorePlacement();
    void MoveFrame(QPoint place);
    [[nodiscard]] bool FrameKnown() const;
    [[nodiscard]] QRect FrameRect() const;
    void MoveFrameNow(QPoint place);
    void TakePendingFramePlace();
    [[nodiscard]] QSize ScreenFitted(QSize wanted) const;
    void FitIntoClientArea(TaskMonitor& monitor) const;
    void FormShow();
    void KeepOnScreen();
    void PlaceFrame(QPoint place);
    void FormClose();
    void Timer1Timer();
    // The tick's file reads through the reader thread (MainFormReader.cpp).
    void StartReader();
    [[nodiscard]] TTickRequest TickRequest() const;
    void TakeLateAnswer();
    void ApplyAnswer(const TTickAnswer& answer);
    void ResumeMonitorsStoppedWithoutDatabase();
    void ShowStale();
    void ShowFresh();
    void OpenDatabaseFolder();
    void ShowClock();
    // The clock's tool tip and the status bar's free part while the database is closed.
    void ShowDatabaseProblem(bool open, std::uint16_t error);
    void ShowIndicators();
    void ShowHint(const QString& hint);
    void FitStatusText();
    void UpdateTitle();
    void IdleCheck();
    void SetTitleBar(bool show);
    [[nodiscard]] bool RemoveMenu();
    void AttachMenu();

    // The commands (MainFormCommands.cpp).
    void UpdateCommandStates();
    [[nodiscard]] bool CommandEnabled(const TCommand& command, bool anyMonitor) const;
    static void ShowCommandState(const TCommand& command, bool enabled);
    void FileExit();
    // The tray icon's menu (MainFormAlerts.cpp).
    void ConnectTray();
    void TrayNewMonitor();
    void TrayExit();
    // Creating and arranging monitors.
    void FileNew();
    void CreateTaskMonitor(std::int16_t task, std::int16_t type);
    void WindowTile();
    void WindowTileHItemClick();
    void Tile();
    [[nodiscard]] QRect TileArea() const;
    void WindowCascade();
    void WindowArrange();
    [[nodiscard]] QList<TaskMonitor*> MinimizedMonitors() const;
    void WindowMiniAllItemClick();
    void WindowRestMiniItemClick();
    void TaskCloseAllItemClick();
    void HelpAbout();
    void WndwMenuClick();
    void UpdateWindowList();
    // History monitors from the Task menu.
    void TaskIHisMonItemClick();
    void TaskOHisMonItemClick();
    void OpenHistoryMonitor(bool inbound);
    // Timelines and the history of every task's states behind them (MainFormTimelines.cpp).
    void FillTimelineHistory();
    void FeedTimelines(const TTickAnswer& answer);
    [[nodiscard]] std::uint32_t TimelineNow() const;
    void TaskTimelineItemClick();
    TTimelineMonitor* CreateTimeline();
    void CreateSetUpTimeline(const TTimelineSettings& settings);
    void TimelineTaskClicked(int task);
    [[nodiscard]] std::vector<TTimelineSettings> TimelineSetups() const;
    // Profiles.
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void LoadDefaultProfile();
    void LoadProfile(const std::string& fileName, bool keepVisible);
    void ApplyProfileWindow(const TProfile& profile);
    void CreateSetUpMonitor(const TTaskCTL& settings);
    [[nodiscard]] TProfile CurrentSetup() const;
    // The pop-up menu's switches of the title bar, tool bar, status bar and menu.
    void MainPopupPopup();
    void PopupHideBorderItemClick();
    void PopupHideTBItemClick();
    void PopupHideSBItemClick();
    void PopupHideMItemClick();
    // The Properties dialog.
    void FilePropertiesItemClick();

    std::vector<TCommand> Commands;
    TMonitorCreator CreateMonitorWindow;
    TFileDialog FileDialog = ExecFileDialog;
    std::unique_ptr<TReaderThread> Reader;
    TMonitorKey LastMonitorKey = 0;
    // While an answer is applied: what the monitors' polls take their reads from.
    const TTickAnswer* CurrentAnswer = nullptr;
    // The folder was changed by the user, who hears when it cannot be opened.
    bool ReportFailedOpen = false;
    // The status bar's text while the view is stale; empty while it is not.
    QString StaleText;
    // The wall clock of the timelines and, read once a tick, of the watchdogs.
    const TClock& WallClock;
    TStateHistory StateHistory;
    TStateFeed Feed{StateHistory};
    TLocaleDateTimeFormatter DateTimeFormatter;
    qsizetype LastChildCount = -1;
    TTileMode TileMode = TTileMode::Vertical;
    bool ShownBefore = false;
    // The window is really closing: not hidden to the tray.
    bool Exiting = false;
    TMainWindowAlerts Alerts;
    std::string FDatabaseProblem;
    // The whole text of the status bar's free part, shown as far as it fits.
    QString StatusText;
    // A place from a file, taken again once the window manager has framed the window.
    std::optional<QPoint> PendingFramePlace;

    QMdiArea* MdiArea = nullptr;
    QTimer* Timer1 = nullptr;

    QMenu* WndwMenu = nullptr;
    QList<QAction*> WindowListItems;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* FilePropertiesItem = nullptr;
    QAction* FileExitItem = nullptr;
    QAction* TaskNewItem = nullptr;
    QAction* TaskCloseAllItem = nullptr;
    QAction* TaskIHisMonItem = nullptr;
    QAction* TaskOHisMonItem = nullptr;
    QAction* TaskTimelineItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowTileHItem = nullptr;
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowArrangeItem = nullptr;
    QAction* WindowMiniAllItem = nullptr;
    QAction* WindowRestMiniItem = nullptr;
    QAction* HelpAboutItem = nullptr;

    QMenu* MainPopup = nullptr;
    QAction* PopupHideBorderItem = nullptr;
    QAction* PopupHideTBItem = nullptr;
    QAction* PopupHideSBItem = nullptr;
    QAction* PopupHideMItem = nullptr;
    QAction* PopupSaveItem = nullptr;
    QAction* PopupSaveAsItem = nullptr;
    QAction* PopupExitItem = nullptr;

    QFrame* SpeedBar = nullptr;
    QToolButton* SpButOpen = nullptr;
    QToolButton* SpButSave = nullptr;
    QToolButton* SpButSaveAs = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpButProperties = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpButtonTile = nullptr;
    QToolButton* SpButtonCasc = nullptr;
    QToolButton* SpButtonArr = nullptr;
    QToolButton* SpeedButton8 = nullptr;

    QLabel* Panel1 = nullptr;
    QLabel* PnlStatusMail = nullptr;
    QLabel* PnlStatusFax = nullptr;
    QLabel* PnlStatusUD = nullptr;
    QLabel* CurrentTime = nullptr;
};
