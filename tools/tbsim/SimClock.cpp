/*
 * Supplies local wall-clock times and the fixed start of seeded runs.
 */
#include "SimClock.h"

#include "common/DateTime.h"

std::uint32_t TSystemClock::Now() const
{
    return PackTimeStamp(LocalNow());
}

TSteppedClock SeededRunClock()
{
    return TSteppedClock(PackTimeStamp({2024, 6, 3, 8, 0, 0}), 5);
}
