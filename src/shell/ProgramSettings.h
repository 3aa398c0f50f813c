#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/ProgramState.h"

// Fills every setting but the two folders from SettingsFileName(IniFolder); what is missing
// or not a number takes its default, the database and history folders defaulting to
// ProgramFolder.
void ReadProgramSettings(TProgramSettings& settings);

// The writers save the file in one write; when it is refused, the file stays as it was and the
// answer is the message to show ("Unable to write to <file>"); nullopt when it was saved.

// Confirming the Properties dialog; the Database key only when `databaseChanged`, the
// [Alerts] section only when `alertsChanged`, so a file at the defaults keeps none.
[[nodiscard]] std::optional<std::string> WritePropertiesSettings(const TProgramSettings& settings,
                                                                 bool databaseChanged, bool alertsChanged = false);
// Closing the main window: the placement as RestoreWinPos and RestoreWinSize ask, and the
// title bar and menu flags.
[[nodiscard]] std::optional<std::string> WriteClosingSettings(const TProgramSettings& settings);
