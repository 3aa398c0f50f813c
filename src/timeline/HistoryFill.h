#pragma once

#include <cstdint>
#include <string>

#include "timeline/StateHistory.h"

// Fills in the day before `started` (when the program began to watch) from the mail
// inbound and the outbound mail history file: each entry's end time and time on line give
// a session stretch in the file's direction. Run once, before the first live state is taken; a file that is missing
// or caught in the middle of a write adds nothing. Only the tail of a file that reaches
// into that day is read, however long the file is.
void FillFromHistoryFiles(TStateHistory& history, const std::string& inboundPath, const std::string& outboundPath,
                          std::uint32_t started);
