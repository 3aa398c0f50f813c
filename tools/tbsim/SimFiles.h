#pragma once

#include <cstdint>

#include "SimFolder.h"
#include "SimResult.h"
#include "common/DateTime.h"

// Creates ACTMONDB.TB (the standard header, all else zero: no task has run yet) and
// INBOUND.HIS and OUTBOUND.HIS, each holding only its header record, stamped `now` and
// `task`. Without `overwrite` nothing is written when any of the three exists already.
[[nodiscard]] TSimResult CreateSimFiles(const TSimFolder& folder, bool overwrite, const TDateTime& now,
                                        std::uint8_t task);

// Whether a run can play into files that exist: a database with the standard header, and
// history files made of whole records, header included.
[[nodiscard]] TSimResult CheckSimFiles(const TSimFolder& folder);
