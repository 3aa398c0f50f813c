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

// The program's clock, for whoever is not given another.
[[nodiscard]] const TClock& SystemClock();
