#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "ActivityLayout.h"

// Edits a task's index entry and record in memory; the entry's counter is already raised.
using TTaskChange = std::function<void(TActivityIndexEntry& entry, TActivityRecord& record)>;

// The one writer of a task in ACTMONDB.TB (`path` is the file itself). Opens the file for
// reading and writing (never creates it), verifies the header, locks the task's index entry
// against other writers for at most `lockWait`, reads entry and record (a record the file
// does not reach yet, or one without the fingerprint, starts afresh), raises the change
// counter, lets `change` edit them, then writes the entry and after it the whole record.
// The room for the record is made real before the first write, and any failure puts back
// the entry, the record and the file's size. Answers 0, or the file layer's error code
// (feInvalidFormat for a header that does not verify).
[[nodiscard]] std::uint16_t RewriteTask(const std::string& path, std::uint16_t task, std::chrono::milliseconds lockWait,
                                        const TTaskChange& change);
