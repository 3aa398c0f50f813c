/*
 * Turns what a tick found into desktop notifications and a tray summary. The indicators and the
 * monitors' own stopped and stuck reports both go through Gate, and what it lets through ends in
 * Notify. Gate reads its time from TickClock, which StartTick advances, so StartTick comes before
 * the polls and AfterTick after them.
 */
#include "MainWindowAlerts.h"

#include <QDBusConnection>

#include "common/ProgramState.h"
#include "monitors/TaskMonitor.h"
#include "shell/AlertSettings.h"

TMainWindowAlerts::TMainWindowAlerts(QWidget& window, const TAlertSettings& settings, const TClock& clock)
    : Settings(settings), TickClock(clock), FTray(window, &window)
{
    FTray.setObjectName("TrayIcon");
}

void TMainWindowAlerts::ApplySettings()
{
    FTray.setVisible(Settings.TrayIcon);
}

void TMainWindowAlerts::AfterTick(const TIndicatorFlags& indicators, bool databaseOpen,
                                  const QList<TaskMonitor*>& monitors)
{
    // Ahead of the tray check, so that notifications go out with the icon hidden and the gate sees
    // the indicators of every tick.
    for (const TNotification& notification : Gate.AfterTick(indicators, Settings))
        Notify(notification);
    if (!FTray.isVisible())
        return;
    TTraySummary summary{indicators.MailWaiting(), indicators.FaxWaiting(), indicators.Undialable(), databaseOpen,
                         {}, {}};
    for (const TaskMonitor* monitor : monitors) {
        // A monitor stopped by an error is listed only as stopped, even if its fields would also
        // show a session.
        if (monitor->StoppedByError())
            summary.StoppedTasks.push_back(monitor->FetchTaskNum());
        else if (ShowsSession(monitor->MonitorFields()))
            summary.SessionTasks.push_back(monitor->FetchTaskNum());
    }
    FTray.ShowSummary(summary);
}

void TMainWindowAlerts::MonitorStopped(const TaskMonitor& monitor, const std::string& caption)
{
    Send(Gate.MonitorStopped(monitor.FetchTaskNum(), caption, Settings));
}

void TMainWindowAlerts::MonitorStuck(const TaskMonitor& monitor, const std::string& line)
{
    Send(Gate.MonitorStuck(monitor.FetchTaskNum(), line, Settings));
}

void TMainWindowAlerts::Send(const std::optional<TNotification>& notification)
{
    if (notification)
        Notify(*notification);
}

void TMainWindowAlerts::Notify(const TNotification& notification)
{
    // FTray is declared before Notifier, so it outlives the notifier that holds its address.
    if (!Notifier)
        Notifier.emplace(QDBusConnection::sessionBus(), &FTray);
    Notifier->Notify(notification);
}

bool TMainWindowAlerts::ClosesToTray() const
{
    return Settings.TrayIcon && Settings.CloseToTray;
}
