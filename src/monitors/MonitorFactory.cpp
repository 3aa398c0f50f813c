#include "MonitorFactory.h"

#include "monitors/MonitorTypes.h"

TaskMonitor* CreateMonitor(std::int16_t type, TMonitorHost& host)
{
    switch (type) {
    default:
        static_cast<void>(host);
        return nullptr;
    }
}
