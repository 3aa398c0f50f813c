#include "SimClock.h"

#include "updater/TimeStamp.h"

std::uint32_t TSystemClock::Now() const
{
    const TLocalClock now = ReadLocalClock();
    return PackTimeStamp(now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second);
}

TSteppedClock SeededRunClock()
{
    return TSteppedClock(PackTimeStamp(2024, 6, 3, 8, 0, 0), 5);
}
