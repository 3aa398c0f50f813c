#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "activity/ActivityLayout.h"
#include "timeline/StateClass.h"

// One stretch of a task's timeline: a state from Began to Ended. Times count seconds from
// 1970 on the local wall clock, as the mailer's do.
struct TStateStretch {
    TStateClass Class = TStateClass::Waiting;
    std::string Brief;
    std::string Detail;
    std::uint32_t Began = 0;
    std::uint32_t Ended = 0;
    // The task is still in this state: Ended is the end of the question asked.
    bool Open = false;

    bool operator==(const TStateStretch&) const = default;
};

// The states of every task over the last day, in a fixed ring per task, so that a program
// that runs for weeks holds no more than one that just started.
class TStateHistory {
public:
    // 16 MB for 256 tasks, with the feed's 300 KB of decoder memory, leaves 61 KB a task;
    // 448 entries of 128 bytes take 57,344 of them (14.7 MB for all). That is a change every
    // 3.2 minutes around the clock, more than a line that waits for calls most of the day
    // makes; one that changes more often keeps less than a day, its oldest stretches first.
    static constexpr std::size_t RingSize = 448;
    static constexpr std::uint32_t Span = 24 * 60 * 60;
    // Room for the texts, in bytes of UTF-8 with the closing zero: every state text of the
    // decoder and of a poll error fits, as does "Remote: " with a system name of up to 61
    // characters.
    static constexpr std::size_t BriefRoom = 48;
    static constexpr std::size_t DetailRoom = 70;

    // The task is in a new state from `at` on, and the one before ends there. Nothing
    // changes when the state is the one the task is in, or `at` lies before its beginning.
    void Change(std::uint16_t task, TStateClass stateClass, std::string_view brief, std::string_view detail,
                std::uint32_t at);
    // A stretch known only once it is over, such as a session from the mail history. It
    // must begin after the task's last stretch has ended.
    void Add(std::uint16_t task, TStateClass stateClass, std::string_view brief, std::string_view detail,
             std::uint32_t began, std::uint32_t ended);

    // The stretches of `task` that lie at least partly between t0 and t1, oldest first, with
    // their own bounds; a stretch still going ends at t1.
    [[nodiscard]] std::vector<TStateStretch> Stretches(std::uint16_t task, std::uint32_t t0, std::uint32_t t1) const;
    // The task has told something since the history began.
    [[nodiscard]] bool Known(std::uint16_t task) const { return (*Rings)[task].Count != 0; }
    // Raised by every change; a window redraws when it moved.
    [[nodiscard]] std::uint64_t Revision() const { return FRevision; }

private:
    struct TEntry {
        std::uint32_t Began = 0;
        std::uint32_t Ended = 0;
        TStateClass Class = TStateClass::Waiting;
        bool Open = false;
        std::array<char, BriefRoom> Brief{};
        std::array<char, DetailRoom> Detail{};
    };
    static_assert(sizeof(TEntry) == 128);
    struct TRing {
        std::array<TEntry, RingSize> Entries;
        std::uint16_t First = 0;
        std::uint16_t Count = 0;

        [[nodiscard]] TEntry& At(std::size_t i) { return Entries[(First + i) % RingSize]; }
        [[nodiscard]] const TEntry& At(std::size_t i) const { return Entries[(First + i) % RingSize]; }
        [[nodiscard]] TEntry& Last() { return At(Count - 1u); }
    };

    void Push(TRing& ring, const TEntry& entry);
    static void Forget(TRing& ring, std::uint32_t now);
    [[nodiscard]] static TEntry Entry(TStateClass stateClass, std::string_view brief, std::string_view detail,
                                      std::uint32_t began);

    std::unique_ptr<std::array<TRing, ActivityTaskCount>> Rings = std::make_unique<std::array<TRing, ActivityTaskCount>>();
    std::uint64_t FRevision = 0;
};
