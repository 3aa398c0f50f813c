#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "monitors/TaskMonitor.h"

class QAction;
class QFrame;
class QMenu;
class TCircleShape;
struct TTrafficLight;

// The Traffic-light task monitor: a tiny fixed window whose three circles show whether the
// task runs, whether it is in a session or call, and which way a transfer goes.
class TSimpleTaskTL : public TaskMonitor {
    Q_OBJECT

public:
    explicit TSimpleTaskTL(TMonitorHost& host, QWidget* parent = nullptr);

    void SetTaskNum(std::int16_t task, std::int16_t type) override;
    void SetupTask(const TTaskCTL& settings) override;
    void SetEnabled(bool value) override;
    void FormClick(QObject* sender) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildControls();
    TCircleShape* AddCircle(const char* name, int left, const QString& hint = {});
    void BuildPopupMenu();
    void FormCreate();

    void StopOnError(const std::string& text);
    void ShowLight(const TTrafficLight& light);

    void TaskPopupPopup();
    void EnabledItemClick();

    QWidget* Client = nullptr;
    QFrame* pnlBG = nullptr;
    TCircleShape* shStatus = nullptr;
    TCircleShape* shSession = nullptr;
    TCircleShape* shDirection = nullptr;

    QMenu* TaskPopup = nullptr;
    QAction* EnabledItem = nullptr;
    QAction* InfoPopupProgIDItem = nullptr;
};
