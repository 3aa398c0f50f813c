#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ScenarioPlayer.h"
#include "monitors/TaskMonitorFields.h"

// One line per step, in the words a monitor of the task would show, through the same
// decoder: so what scrolls by is what the windows will say.
class TStepPrinter {
public:
    [[nodiscard]] std::string Line(const TStepReport& report);

private:
    std::map<std::uint8_t, TTaskMonitorFields> Monitors;
};
