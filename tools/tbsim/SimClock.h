#pragma once

#include <cstdint>

// Where a run takes its times from: seconds since 1970 on the local wall clock, the
// mailer's own count.
class TSimClock {
public:
    virtual ~TSimClock() = default;
    [[nodiscard]] virtual std::uint32_t Now() const = 0;
    // Called after every step.
    virtual void StepDone() = 0;
};

class TSystemClock : public TSimClock {
public:
    [[nodiscard]] std::uint32_t Now() const override;
    void StepDone() override {}
};

// A clock that moves only with the steps, so that a seeded run writes the same bytes
// whenever it is played.
class TSteppedClock : public TSimClock {
public:
    TSteppedClock(std::uint32_t start, std::uint32_t secondsPerStep) : Current(start), Step(secondsPerStep) {}

    [[nodiscard]] std::uint32_t Now() const override { return Current; }
    void StepDone() override { Current += Step; }

private:
    std::uint32_t Current;
    std::uint32_t Step;
};

// 2024-06-03 08:00:00 and five seconds a step: what --help promises for a seeded run.
[[nodiscard]] TSteppedClock SeededRunClock();
