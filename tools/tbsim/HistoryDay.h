#pragma once

#include <cstdint>
#include <vector>

#include "SimFolder.h"
#include "SimRandom.h"
#include "SimResult.h"

// Sessions of each direction in a day of a mailer's work.
inline constexpr int SessionsPerDay = 48;

// Appends to both history files the sessions of the day before `now`, oldest first, held by
// the given tasks with the made-up systems, as if the mailer had run all day.
[[nodiscard]] TSimResult AppendDayOfSessions(const TSimFolder& folder, const std::vector<std::uint8_t>& tasks,
                                             TSimRandom& random, std::uint32_t now);
