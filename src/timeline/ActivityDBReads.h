#pragma once

#include "activity/ActivityDB.h"
#include "common/ProgramState.h"
#include "timeline/StateFeed.h"

// The feed's reads through the main window's one reader of the database, after the tick's
// RefreshIndex: the same index, and records read beside the monitors' own.
class TActivityDBReads : public TTaskReads {
public:
    explicit TActivityDBReads(TActivityDB& database) : Database(database) {}

    [[nodiscard]] bool IsOpen() const override { return DatabaseOpen; }
    [[nodiscard]] std::uint32_t Counter(std::uint16_t task) const override
    {
        return Database.CurrentEntry(task).ChangeCounter;
    }
    [[nodiscard]] bool ReadRecord(std::uint16_t task, TActivityRecord& record) override
    {
        return Database.PeekRecord(task, record);
    }

private:
    TActivityDB& Database;
};
