#pragma once

#include "common/ProgramState.h"

class TIniFile;

// The limits the monitors' watchdogs work to: all off unless stuck lines are to be notified,
// so that with the defaults no monitor logs or shows more than it did without alerts.
[[nodiscard]] const TStuckLimits& WatchdogLimits(const TAlertSettings& settings);

// A missing key or one that is not a number gives its default.
[[nodiscard]] TAlertSettings ReadAlertSettings(const TIniFile& ini);
// Every key of the section, in memory until the file is saved.
void WriteAlertSettings(TIniFile& ini, const TAlertSettings& settings);
