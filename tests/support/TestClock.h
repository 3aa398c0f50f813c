#pragma once

#include <cstdint>

#include "monitors/Clock.h"

// A clock that moves only when the test moves it. Its wall time starts at `start` (seconds
// since 1970 on the local wall clock, as the mailer counts them).
class TTestClock final : public TClock {
public:
    explicit TTestClock(std::uint32_t start = 1717401600) : Start(start) {}

    [[nodiscard]] std::int64_t Seconds() const override { return Elapsed; }
    [[nodiscard]] TDateTime Now() const override { return UnixToDateTime(Start + static_cast<std::uint32_t>(Elapsed)); }

    void Advance(std::int64_t seconds) { Elapsed += seconds; }
    void AdvanceMinutes(std::int64_t minutes) { Elapsed += minutes * 60; }

private:
    std::uint32_t Start;
    std::int64_t Elapsed = 0;
};
