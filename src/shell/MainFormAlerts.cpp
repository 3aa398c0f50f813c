// The main window's side of the alerts: the watchdog's limits and the monitors' reports
// for the monitors, the tray icon's menu for the user.
#include "MainForm.h"

#include <QCoreApplication>

#include "shell/ProgramSettings.h"
#include "shell/SingleInstance.h"

const TStuckLimits& TMainForm::StuckLimits() const
{
    return WatchdogLimits(ProgramSettings.Alerts);
}

void TMainForm::MonitorStopped(TaskMonitor& monitor, const std::string& caption)
{
    Alerts.MonitorStopped(monitor, caption);
}

void TMainForm::MonitorStuck(TaskMonitor& monitor, const std::string& line)
{
    Alerts.MonitorStuck(monitor, line);
}

void TMainForm::ConnectTray()
{
    connect(&Alerts.Tray(), &TTrayIcon::NewMonitorRequested, this, &TMainForm::TrayNewMonitor);
    connect(&Alerts.Tray(), &TTrayIcon::ExitRequested, this, &TMainForm::TrayExit);
}

// Closing a window hidden to the tray ends no program by itself.
void TMainForm::TrayExit()
{
    FileExit();
    QCoreApplication::quit();
}

// The dialog opens over the window, so the window comes back first.
void TMainForm::TrayNewMonitor()
{
    show();
    BringToFront(*this);
    FileNew();
}
