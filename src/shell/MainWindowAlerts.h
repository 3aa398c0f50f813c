#pragma once

#include <QList>
#include <optional>
#include <string>

#include "monitors/Clock.h"
#include "shell/DesktopNotifier.h"
#include "shell/NotificationGate.h"
#include "shell/TrayIcon.h"

class QWidget;
class TaskMonitor;
class TIndicatorFlags;
struct TAlertSettings;

// The main window's alerts: the tray icon that sums up each tick, and the desktop
// notifications the gate lets through. The settings are the program's [Alerts] section.
class TMainWindowAlerts {
public:
    TMainWindowAlerts(QWidget& window, const TAlertSettings& settings, const TClock& clock);

    // The watchdogs' clock, read once a tick.
    [[nodiscard]] const TClock& Clock() const { return TickClock; }
    [[nodiscard]] TTrayIcon& Tray() { return FTray; }
    // After the settings were read or changed.
    void ApplySettings();
    // Before every poll tick.
    void StartTick() { TickClock.Tick(); }
    // After every poll tick, with what the monitors found in it.
    void AfterTick(const TIndicatorFlags& indicators, bool databaseOpen, const QList<TaskMonitor*>& monitors);
    void MonitorStopped(const TaskMonitor& monitor, const std::string& caption);
    void MonitorStuck(const TaskMonitor& monitor, const std::string& line);
    // Closing the window only hides it to the tray.
    [[nodiscard]] bool ClosesToTray() const;

private:
    void Send(const std::optional<TNotification>& notification);
    void Notify(const TNotification& notification);

    const TAlertSettings& Settings;
    TTickClock TickClock;
    TNotificationGate Gate{TickClock};
    TTrayIcon FTray;
    // Made with the first notification: until one is due, velmo does not touch the bus.
    std::optional<TDesktopNotifier> Notifier;
};
