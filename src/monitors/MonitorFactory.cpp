#include "MonitorFactory.h"

#include "history/HistoryMonitor.h"
#include "monitors/MonitorTypes.h"

TaskMonitor* CreateMonitor(std::int16_t type, TMonitorHost& host)
{
    switch (type) {
    case HistoryMonitorType:
        return new THistoryMonitor(host);
    default:
        return nullptr;
    }
}
