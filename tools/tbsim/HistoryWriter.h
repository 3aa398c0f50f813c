#pragma once

#include <cstdint>
#include <string>

#include "SimResult.h"
#include "history/HistoryRecord.h"

// A history file tbsim writes into must be whole records, header first: anything else
// would put every later entry off its place.
[[nodiscard]] TSimResult CheckHistoryFile(const std::string& path);

// One write of one record at the end of the file.
[[nodiscard]] TSimResult AppendHistoryEntry(const std::string& path, const THistoryRecord& entry);

// Rewrites the file as `header` followed by its newest `keep` entries. The new file is
// renamed over the old one, so a reader never sees it half packed.
[[nodiscard]] TSimResult PackHistoryFile(const std::string& path, std::uint32_t keep, const THistoryRecord& header);
