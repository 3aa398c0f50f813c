#pragma once

#include <QIcon>
#include <QMdiSubWindow>
#include <cstdint>
#include <optional>
#include <string>

#include "activity/TaskFetch.h"
#include "common/TaskCTL.h"
#include "monitors/MonitorHost.h"
#include "monitors/StuckWatch.h"
#include "monitors/TaskMonitorFields.h"

// The base of every monitor window. The main window creates one of a chosen type, sets it
// up with SetTaskNum or SetupTask, polls it through FormClick every tick and asks it for
// its settings when a profile is saved; it never needs to know the concrete type.
class TaskMonitor : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit TaskMonitor(TMonitorHost& host, QWidget* parent = nullptr);

    void ToggleEnabled(QObject* sender = nullptr);
    // Nothing when `settings` is absent.
    void FetchTaskCTL(TTaskCTL* settings) const;
    [[nodiscard]] std::int16_t FetchTaskNum() const { return Fields.TaskNum; }
    [[nodiscard]] std::int16_t FetchTaskType() const { return Fields.TaskType; }
    [[nodiscard]] bool FetchEnabled() const { return Fields.Enabled; }
    [[nodiscard]] bool FetchSession() const { return Fields.Session; }
    [[nodiscard]] bool FetchVerbose() const { return Fields.Verbose; }

    // Watch a task with default settings.
    virtual void SetTaskNum(std::int16_t task, std::int16_t type) = 0;
    // Watch a task as saved settings say.
    virtual void SetupTask(const TTaskCTL& settings) = 0;
    // Store Enabled and show the enabled or disabled look.
    virtual void SetEnabled(bool value) = 0;
    // The poll: the main window calls it every tick; a click on the free window area too.
    virtual void FormClick(QObject* sender) = 0;

    [[nodiscard]] const TTaskMonitorFields& MonitorFields() const { return Fields; }
    // The number the main window's tick knows the monitor by.
    [[nodiscard]] TMonitorKey Key() const { return FKey; }
    // A stale view keeps what it shows under the grey disc; the icon comes back with the
    // next answer unless the monitor changed it meanwhile.
    void ShowStale(bool stale);
    // Its error reaction stopped it; switching it on again clears this.
    [[nodiscard]] bool StoppedByError() const { return FStoppedByError; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The first steps of setting a task monitor up: the program that runs now is announced
    // again, and the next poll reads the record.
    void WatchTask(std::int16_t task, std::int16_t type);
    void SetCaption(const std::string& text);
    // The error reaction's tool tip: without database access it names what could not be
    // opened and why; any other error, or none, clears it.
    void ShowPollProblem(const std::string& errorText);
    // What the tick read for this monitor's task.
    [[nodiscard]] const TTaskFetch* TaskFetched() const;

    // The alerts' share of the monitors' reactions (MonitorAlerts.cpp).
    // The error reaction: the flag above, and the host learns of it with the caption shown.
    void ReportStopped(const std::string& caption);
    // After a decoded change: a stuck stay that ends takes the error disc with it.
    void ObserveStay(const ActivityTexts& texts);
    // On every poll that is not an error: the "Stuck: ..." line when the stay reached its
    // limit now; the window then shows the error disc and the host learns of it.
    std::optional<std::string> CheckStuck()
    {
        std::optional<std::string> line = Stuck.Check(Fields, Host.StuckLimits(), Host.Formatter());
        if (line) [[unlikely]]
            ShowStuck(*line);
        return line;
    }
    // Switching on or off: the icon for it, and a monitor switched on is no longer stopped.
    void ShowEnabled(bool value);

    TMonitorHost& Host;
    TTaskMonitorFields Fields;

private:
    TMonitorKey FKey;
    QIcon FreshIcon;
    void ShowStuck(const std::string& line);

    TStuckWatch Stuck;
    bool FStoppedByError = false;
    // A sub-window has no normal geometry of its own while it is minimized or maximized,
    // so the place it returns to is kept here for the profile. It is taken as the window
    // leaves its normal state: move events cannot tell, since a window placed while the
    // main window is hidden gets them only when it is shown, minimized by then.
    QRect NormalPlace;
};
