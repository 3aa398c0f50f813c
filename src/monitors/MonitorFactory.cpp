#include "MonitorFactory.h"

#include "monitors/MonitorTypes.h"
#include "monitors/TaskForm.h"

TaskMonitor* CreateMonitor(std::int16_t type, TMonitorHost& host)
{
    switch (type) {
    case StandardMonitorType:
        return new TTaskForm(host);
    default:
        return nullptr;
    }
}
