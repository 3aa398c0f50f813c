#pragma once

#include <atomic>
#include <cstdio>

#include "TopOptions.h"
#include "TopSession.h"

// --once, --json and --follow over a started session: prints to `out` and answers the
// exit code. --follow ticks every 500 ms until `stop` is set.
[[nodiscard]] int RunScriptOutput(const TTopOptions& options, TTopSession& session, const std::atomic<bool>& stop,
                                  std::FILE* out);
