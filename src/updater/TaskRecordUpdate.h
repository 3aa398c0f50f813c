#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "activity/ActivityLayout.h"
#include "common/DateTime.h"
#include "updater/PostRequest.h"

// Status bits that every update clears; the others belong to the mailer and are kept.
constexpr std::uint32_t UpdateKeepsStatus = 0x3FE10F82;
constexpr std::uint32_t ActivityTextCode = 100000;

std::string DatabaseFileName(const TPostRequest& request);

// Rewrites the task's index entry and then its whole record. Answers 0 on success,
// otherwise the error code to report; a failure leaves the file as it was.
[[nodiscard]] std::uint16_t UpdateTaskRecord(const TPostRequest& request, const TDateTime& clock,
                                             std::chrono::milliseconds lockWait = TaskLockWait);

// The line printed for a failed update: a blank line, then "<file>: <error text>".
std::string UpdateFailureText(const TPostRequest& request, std::uint16_t code);
