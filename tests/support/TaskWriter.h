#pragma once

#include <cstdint>
#include <filesystem>

#include "activity/ActivityLayout.h"

// Rewrites a task in place as the mailer does: the index entry with its change counter
// raised and the new status, then the whole record.
void WriteTask(const std::filesystem::path& database, std::uint16_t task, const TActivityRecord& record,
               std::uint32_t status);
