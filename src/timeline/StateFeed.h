#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "activity/ActivityLayout.h"
#include "monitors/TaskMonitorFields.h"
#include "timeline/StateHistory.h"

// What the feed needs of the tick's reader of the database.
class TTaskReads {
public:
    virtual ~TTaskReads() = default;

    [[nodiscard]] virtual bool IsOpen() const = 0;
    // The change counter of the task's entry in the index as read this tick.
    [[nodiscard]] virtual std::uint32_t Counter(std::uint16_t task) const = 0;
    // The task's record, read without taking the change away from the monitors.
    [[nodiscard]] virtual bool ReadRecord(std::uint16_t task, TActivityRecord& record) = 0;
};

// Which tasks' records a tick reads for the feed. The feed keeps one; a copy travels with
// the tick's request, so that the reader thread reads the very records the feed then takes.
class TFeedLooks {
public:
    // Once per tick, before Moved: whether the database is open in this tick.
    void Open(bool open);
    // See TStateFeed::Moved.
    [[nodiscard]] bool Moved(std::uint16_t task, std::uint32_t counter);
    void Reopened() { Looks = {}; }

private:
    struct TLook {
        std::uint32_t Counter = 0;
        bool Recheck = false;
    };

    std::array<TLook, ActivityTaskCount> Looks{};
    bool WasOpen = true;
};

// Turns the records the main window reads on its ticks into the states of the history, for
// every task it can see, whether or not a monitor watches it. It keeps its own change
// counters and decoder memory, so it never takes a change away from a monitor.
class TStateFeed {
public:
    explicit TStateFeed(TStateHistory& history) : History(history) {}

    // The main window's call, once per tick after the index was read: every task whose
    // counter moved is read and decoded; while the database is closed every task seen
    // before is marked, and once it is open again every task is read once more.
    void Tick(TTaskReads& reads, std::uint32_t at);

    // Asked once per tick for each task after the index was read, with the task's change
    // counter from it: true when the record is to be read and handed to Take. That is so
    // when the counter moved, and once more on the tick after, since a writer puts the
    // index entry down before the record. A counter of 0 is a slot never written.
    [[nodiscard]] bool Moved(std::uint16_t task, std::uint32_t counter) { return FLooks.Moved(task, counter); }
    // The task's record, as read after Moved said so, at the time `at`.
    void Take(std::uint16_t task, const TActivityRecord& record, std::uint32_t at);
    // The task could not be read (the database closed, a record cut short, a bad
    // fingerprint), told by the poll's error text. Only tasks seen before are marked.
    void Fail(std::uint16_t task, std::string_view text, std::uint32_t at);
    // The database was opened again: every task's record is read once more, so that a task
    // marked by a failure shows its state again even if it did not change meanwhile.
    void Reopened() { FLooks.Reopened(); }
    [[nodiscard]] const TFeedLooks& Looks() const { return FLooks; }

private:
    struct TTaskMemory {
        TTaskMonitorFields Fields;
        std::string Detail;
    };
    TStateHistory& History;
    // Apart from the decoder memory, so that the look at every task on every tick runs
    // through one small block.
    TFeedLooks FLooks;
    std::unique_ptr<std::array<TTaskMemory, ActivityTaskCount>> Tasks =
        std::make_unique<std::array<TTaskMemory, ActivityTaskCount>>();
};
