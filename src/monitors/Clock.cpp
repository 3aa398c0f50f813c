/*
 * Reads whole seconds from the steady clock and hands out one shared clock object, created on
 * first use.
 */
#include "Clock.h"

#include <chrono>

std::int64_t TSystemClock::Seconds() const
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(sinceStart).count();
}

const TClock& SharedSystemClock()
{
    static const TSystemClock clock;
    return clock;
}
