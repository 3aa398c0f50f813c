// The task monitors' share of the alerts: the stuck-line watchdog's look and the reports
// to the host that the tray icon and the notifications follow.
#include "TaskMonitor.h"

#include "monitors/MonitorWindow.h"

void TaskMonitor::ReportStopped(const std::string& caption)
{
    FStoppedByError = true;
    Host.MonitorStopped(*this, caption);
}

void TaskMonitor::ObserveStay(const ActivityTexts& texts)
{
    if (Stuck.Observe(Fields, texts))
        setWindowIcon(GoIconBig());
}

void TaskMonitor::ShowStuck(const std::string& line)
{
    setWindowIcon(ErrIconBig());
    Host.MonitorStuck(*this, line);
}

void TaskMonitor::ShowEnabled(bool value)
{
    if (value)
        FStoppedByError = false;
    setWindowIcon(!value ? StopIconBig() : Stuck.Fired() ? ErrIconBig() : GoIconBig());
}
