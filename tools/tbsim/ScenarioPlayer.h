#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "SimClock.h"
#include "SimFolder.h"
#include "SimRandom.h"
#include "SimResult.h"
#include "SimTask.h"
#include "activity/ActivityLayout.h"

// A pack keeps this many of a history file's newest entries.
constexpr std::uint32_t PackKeepsEntries = 50;

// What one rewrite of a task left in the database.
struct TTaskWrite {
    TActivityIndexEntry Entry;
    TActivityRecord Record;
};

struct TStepReport {
    std::uint8_t Task = 0;
    TTaskWrite Written;
    std::optional<THistoryDirection> Appended;
    std::optional<THistoryDirection> Packed;
};

// Which task takes the next step: one picked by the seed, or each in the order of the list.
enum class TTaskChoice { AtRandom, InTurn };

// Plays the given tasks into the files of a folder, one change of one task per step. Which
// task moves, and how, comes from the seed and the choice alone; the clock gives the times.
class TScenarioPlayer {
public:
    TScenarioPlayer(const TSimFolder& folder, const std::vector<std::uint8_t>& tasks, std::uint32_t seed,
                    TSimClock& clock, TTaskChoice choice = TTaskChoice::AtRandom);

    [[nodiscard]] TSimResult Step(TStepReport& report);
    // Every task starts in a session, and the first round steps each task once in list
    // order, whatever the choice.
    void StartBusy();

private:
    [[nodiscard]] TSimTask& NextTask();
    [[nodiscard]] TSimResult WriteTask(std::uint8_t task, const TTaskView& view, std::uint32_t now,
                                       TTaskWrite& written) const;
    [[nodiscard]] TSimResult UpdateHistory(const TTaskStep& step, std::uint8_t task, std::uint32_t now);

    TSimFolder Folder;
    TSimRandom Random;
    std::vector<TSimTask> Tasks;
    TSimClock& Clock;
    TTaskChoice Choice;
    std::size_t Turn = 0;
    std::size_t OpeningSteps = 0;
};
