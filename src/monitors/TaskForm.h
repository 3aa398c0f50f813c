#pragma once

#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <string>

#include "monitors/MessageSink.h"
#include "monitors/TaskMonitor.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class TMessageListBox;
struct ActivityTexts;

// The Standard task monitor: a status line with the time of the last change, and in its
// larger views a time-stamped message list with a detail line and a session panel.
class TTaskForm : public TaskMonitor, public TMessageSink {
    Q_OBJECT

public:
    explicit TTaskForm(TMonitorHost& host, QWidget* parent = nullptr);

    void SetTaskNum(std::int16_t task, std::int16_t type) override;
    void SetupTask(const TTaskCTL& settings) override;
    void SetEnabled(bool value) override;
    void FormClick(QObject* sender) override;

    // None of these resizes the window; the menu commands do.
    void SetSession(bool value) { Fields.Session = value; }
    void ToggleSession() { SetSession(!Fields.Session); }
    void SetVerbose(bool value) { Fields.Verbose = value; }
    void ToggleVerbose() { SetVerbose(!Fields.Verbose); }

    // The message list as the decoder writes to it.
    void AddMessage(const std::string& text) override;
    void DropLastMessage() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildStatusLine();
    void BuildMessageArea();
    void BuildSessionPanel();
    void BuildPopupMenu();
    QAction* AddPopupItem(const char* name, const QString& caption, const QString& hint, const QKeySequence& shortcut,
                          void (TTaskForm::*handler)());
    void FormCreate();

    void ActBriefTimeDblClick(QObject* sender);
    void ShowSessionPanel();
    void ShowActivity(const ActivityTexts& texts);
    void ShowMonitorError(const std::string& text);
    void ResetMessageListLook();
    void WatchTask(std::int16_t task, std::int16_t type);
    void StartMonitoring();
    void PlaceWindow(const TTaskCTL& settings);
    void SetCaption(const std::string& text);
    void SetMinimized(bool minimized);
    void ApplyViewHeight();
    [[nodiscard]] int ViewHeight() const;

    void TaskPopupPopup();
    void TaskPopupEnabledItemClick();
    void TaskPopupVerboseItemClick();
    void TaskPopupSessionItemClick();
    void TaskPopupClearItemClick();
    void TaskPopupCopyItemClick();
    void PUSelectAllItemClick();
    void TaskPopupClosed();

    // Qt cannot minimize a sub-window before it is in a client area; that waits for its first show.
    bool MinimizeWhenShown = false;

    QWidget* Client = nullptr;
    QGroupBox* StatusGroup = nullptr;
    QLabel* ActBrief = nullptr;
    QLabel* ActBriefTime = nullptr;
    TMessageListBox* MonMsgs = nullptr;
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
    QAction* TaskPopupInfoItem = nullptr;
    QAction* InfoPopupProgIDItem = nullptr;
};
