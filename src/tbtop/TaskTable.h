#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TaskLog.h"
#include "activity/ActivityDB.h"
#include "activity/ActivityLayout.h"
#include "common/DateTime.h"
#include "common/ProgramState.h"
#include "monitors/TaskMonitorFields.h"

// The moment of a tick, as shown and as counted in seconds.
struct TTickTime {
    TDateTime Local;
    std::int64_t Seconds = 0;
};

// The row's colour, after the three circles of the Traffic-light monitor: the session
// circle speaks when it is lit, else the status circle.
enum class TRowColour { Inactive, Active, Frozen, Calling, Session, Program };

// What the header counts a task as.
enum class TTaskFamily { Inactive, Waiting, Session, Busy };

struct TTaskRow {
    std::uint16_t Task = 0;
    // The Standard monitor's status line and detail line, or a poll's error text.
    std::string State;
    std::string Detail;
    // Set while an external program runs.
    std::string Program;
    TRowColour Colour = TRowColour::Inactive;
    TTaskFamily Family = TTaskFamily::Inactive;
    // The index's status word when the record was last read.
    std::uint32_t Status = 0;
    // When the state text last changed, or when watching began.
    TTickTime Since;
    // When a change of the record was last seen.
    TTickTime Changed;
    // The slot was written at some time (a fingerprint or status bits seen).
    bool Written = false;
};

[[nodiscard]] TRowColour RowColour(std::uint32_t state, std::uint16_t activityCode);
[[nodiscard]] TTaskFamily TaskFamily(std::uint32_t state);
[[nodiscard]] const char* RowColourName(TRowColour colour);
[[nodiscard]] const char* TaskFamilyName(TTaskFamily family);

struct TFamilyCounts {
    int Waiting = 0;
    int Session = 0;
    int Busy = 0;
};

// Every task of the database as tbtop shows it. The Standard monitor's decoding gives the
// row's texts and the Simple monitor's gives its log, so each task is decoded by both.
class TTaskTable {
public:
    // Without `keepLogs` (a table printed once) no log is kept and the Simple monitor's
    // decoding is left out.
    TTaskTable(const TDateTimeFormatter& formatter, const TTickTime& start, bool keepLogs = true);
    TTaskTable(const TTaskTable&) = delete;
    TTaskTable& operator=(const TTaskTable&) = delete;

    // Has every record read at the next poll, as a new monitor does.
    void InvalidateAll(TActivityDB& database);
    // After the tick's RefreshIndex: reads the records that changed and answers the tasks
    // whose row changed.
    std::vector<std::uint16_t> Poll(TActivityDB& database, const TTickTime& now);

    [[nodiscard]] const TTaskRow& Row(std::uint16_t task) const { return Tasks[task]->Row; }
    // The record as read, before either decoder touched it.
    [[nodiscard]] const TActivityRecord& Record(std::uint16_t task) const { return Tasks[task]->Read; }
    // Empty when no logs are kept.
    [[nodiscard]] const std::deque<std::string>& Log(std::uint16_t task) const;
    [[nodiscard]] const TIndicatorFlags& Indicators() const { return FIndicators; }
    // The tasks ever written, or all 256, in task order.
    [[nodiscard]] std::vector<std::uint16_t> Shown(bool all) const;
    [[nodiscard]] TFamilyCounts Counts() const;

private:
    struct TTaskState {
        TTaskState(const TDateTimeFormatter& formatter, const TDateTime& now, bool keepLog)
        {
            if (keepLog)
                Log.emplace(formatter, now);
        }
        TTaskMonitorFields Standard;
        TTaskMonitorFields Simple;
        TActivityRecord Read;
        std::optional<TTaskLog> Log;
        TTaskRow Row;
    };

    [[nodiscard]] bool PollTask(TTaskState& task, TActivityDB& database, const TTickTime& now);
    void ShowError(TTaskState& task, const std::string& text, const TTickTime& now);
    void Decode(TTaskState& task, std::uint32_t status, const TTickTime& now);
    static void SetState(TTaskRow& row, const std::string& state, const TTickTime& now);

    TDateTime Now;
    TIndicatorFlags FIndicators;
    std::array<std::unique_ptr<TTaskState>, ActivityTaskCount> Tasks;
};
