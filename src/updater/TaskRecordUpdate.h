#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "updater/PostRequest.h"
#include "updater/TimeStamp.h"

// How long an update waits for another update of the same task to finish.
constexpr std::chrono::milliseconds TaskLockWait{5000};

// Status bits that every update clears; the others belong to the mailer and are kept.
constexpr std::uint32_t UpdateKeepsStatus = 0x3FE10F82;
constexpr std::uint32_t ActivityTextCode = 100000;

std::string DatabaseFileName(const TPostRequest& request);

// Rewrites the task's index entry and then its whole record. Answers 0 on success,
// otherwise the error code to report; nothing is written on a failure before the first
// write. Another update of the same task is kept out for the whole read-modify-write.
[[nodiscard]] std::uint16_t UpdateTaskRecord(const TPostRequest& request, const TLocalClock& clock,
                                             std::chrono::milliseconds lockWait = TaskLockWait);

// The line printed for a failed update: a blank line, then "<file>: <error text>".
std::string UpdateFailureText(const TPostRequest& request, std::uint16_t code);
