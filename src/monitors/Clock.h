#pragma once

#include <cstdint>

#include "common/DateTime.h"

// Where the alert rules take the time from; tests give them a clock they move themselves.
class TClock {
public:
    virtual ~TClock() = default;

    // A count of seconds that never goes back, whatever the wall clock does; only
    // differences mean anything.
    [[nodiscard]] virtual std::int64_t Seconds() const = 0;
    // The local wall-clock date and time, for texts.
    [[nodiscard]] virtual TDateTime Now() const = 0;
};

class TSystemClock final : public TClock {
public:
    [[nodiscard]] std::int64_t Seconds() const override;
    [[nodiscard]] TDateTime Now() const override { return LocalNow(); }
};

// One reading of another clock for a whole poll tick: every monitor's watchdog asks on
// every tick, and a tick is short beside the minutes the watchdog counts.
class TTickClock final : public TClock {
public:
    explicit TTickClock(const TClock& source) : Source(source) { Tick(); }

    // At the start of each tick.
    void Tick() { TickSeconds = Source.Seconds(); }
    [[nodiscard]] std::int64_t Seconds() const override { return TickSeconds; }
    [[nodiscard]] TDateTime Now() const override { return Source.Now(); }

private:
    const TClock& Source;
    std::int64_t TickSeconds = 0;
};

// The program's clock, for whoever is not given another.
[[nodiscard]] const TClock& SharedSystemClock();
