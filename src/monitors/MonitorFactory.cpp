/*
 * Turns a monitor type number into a new window of the matching class, tied to the given host.
 */
#include "MonitorFactory.h"

#include "common/MonitorTypes.h"
#include "history/HistoryMonitor.h"
#include "monitors/SimpleTaskLB.h"
#include "monitors/SimpleTaskTL.h"
#include "monitors/TaskForm.h"

TaskMonitor* CreateMonitor(std::int16_t type, TMonitorHost& host)
{
    switch (type) {
    case StandardMonitorType:
        return new TTaskForm(host);
    case SimpleMonitorType:
        return new TSimpleTaskLB(host);
    case TrafficLightMonitorType:
        return new TSimpleTaskTL(host);
    case HistoryMonitorType:
        return new THistoryMonitor(host);
    // Unlike MonitorTypeName, an unknown number does not fall back to Standard.
    default:
        return nullptr;
    }
}
