#pragma once

#include "monitors/ListTaskMonitor.h"

class QAction;
class QMenu;

// The Simple task monitor: a resizable window that is all message list, under a caption
// with the task's short state text.
class TSimpleTaskLB : public TListTaskMonitor {
    Q_OBJECT

public:
    explicit TSimpleTaskLB(TMonitorHost& host, QWidget* parent = nullptr);

    void FormClick(QObject* sender) override;

protected:
    void PlaceWindow(const TTaskCTL& settings) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildMessageList();
    void BuildPopupMenu();
    void FormCreate();

    void TaskPopupPopup();
    void EnabledItemClick();
    void ClearItemClick();
    void StretchHItemClick();
    void StretchVItemClick();
    void CopyItemClick();
    void PUSelectAllItemClick();

    QMenu* TaskPopup = nullptr;
    QAction* EnabledItem = nullptr;
    QAction* ClearItem = nullptr;
    QAction* StretchHItem = nullptr;
    QAction* StretchVItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PUSelectAllItem = nullptr;
    QAction* InfoPopupProgIDItem = nullptr;
};
