#pragma once

#include "monitors/ListTaskMonitor.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
struct ActivityTexts;

// The Standard task monitor: a status line with the time of the last change, and in its
// larger views a time-stamped message list with a detail line and a session panel.
class TTaskForm : public TListTaskMonitor {
    Q_OBJECT

public:
    explicit TTaskForm(TMonitorHost& host, QWidget* parent = nullptr);

    void FormClick(QObject* sender) override;

    // None of these resizes the window; the menu commands do.
    void SetSession(bool value) { Fields.Session = value; }
    void ToggleSession() { SetSession(!Fields.Session); }
    void SetVerbose(bool value) { Fields.Verbose = value; }
    void ToggleVerbose() { SetVerbose(!Fields.Verbose); }

protected:
    // Also notes in the status line when the monitor was created.
    void AnnounceStart() override;
    void PlaceWindow(const TTaskCTL& settings) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildStatusLine();
    void BuildMessageArea();
    void BuildSessionPanel();
    void BuildPopupMenu();
    void FormCreate();

    void ActBriefTimeDblClick(QObject* sender);
    void ShowSessionPanel();
    void ShowActivity(const ActivityTexts& texts);
    void ApplyViewHeight();
    [[nodiscard]] int ViewHeight() const;

    void TaskPopupPopup();
    void TaskPopupEnabledItemClick();
    void TaskPopupVerboseItemClick();
    void TaskPopupSessionItemClick();
    void TaskPopupClearItemClick();
    void TaskPopupCopyItemClick();
    void PUSelectAllItemClick();

    QWidget* Client = nullptr;
    QGroupBox* StatusGroup = nullptr;
    QLabel* ActBrief = nullptr;
    QLabel* ActBriefTime = nullptr;
    QLabel* ActDetail1 = nullptr;
    QFrame* pnlActDetail = nullptr;
    QLabel* pnlFldRemoteInfo = nullptr;
    QLabel* pnlFldRemoteAddress = nullptr;
    QLabel* pnlFldSessTime = nullptr;
    QGroupBox* grpOutStat = nullptr;
    QLabel* lblFldOutFiles = nullptr;
    QLabel* lblFldOutBytes = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* lblFldInFiles = nullptr;
    QLabel* lblFldInBytes = nullptr;

    QMenu* TaskPopup = nullptr;
    QAction* TaskPopupEnabledItem = nullptr;
    QAction* TaskPopupVerboseItem = nullptr;
    QAction* TaskPopupSessionItem = nullptr;
    QAction* TaskPopupClearItem = nullptr;
    QAction* TaskPopupCopyItem = nullptr;
    QAction* PUSelectAllItem = nullptr;
    QAction* InfoPopupProgIDItem = nullptr;
};
