#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TaskTable.h"
#include "activity/ActivityDB.h"
#include "common/DateTime.h"

// As the monitor program's timer: one index read every tick.
inline constexpr std::chrono::milliseconds TickInterval{500};

// The wall clock now, for a tick.
[[nodiscard]] TTickTime TickNow();

// The line for standard error when the database cannot be opened or read: the program,
// the file and the file layer's error text.
[[nodiscard]] std::string DatabaseErrorLine(const std::string& fileName, std::uint16_t code);

// One run over the database: the reader and the table of every task, ticked by its owner.
class TTopSession {
public:
    // `keepLogs` as for the table: not for a table printed once.
    TTopSession(std::string databaseFolder, const TDateTimeFormatter& formatter, bool keepLogs);

    // Opens the database and reads every task's record; answers the error line on failure.
    [[nodiscard]] std::optional<std::string> Start();
    // One index read, then the records of the tasks that changed. Answers the tasks whose
    // row changed, or nothing when the index could not be read (then see ReadError).
    [[nodiscard]] std::optional<std::vector<std::uint16_t>> Tick();
    [[nodiscard]] std::string ReadError() const;

    [[nodiscard]] const TTaskTable& Table() const { return FTable; }
    [[nodiscard]] const std::string& FileName() const { return Database.FileName(); }
    [[nodiscard]] const TTickTime& Now() const { return FNow; }

private:
    std::string Folder;
    TActivityDB Database;
    TTickTime FNow;
    TTaskTable FTable;
};
