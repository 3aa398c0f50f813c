#include "support/TimelineStrips.h"

#include <QStringList>

#include "support/MonitorTestBed.h"

TActivityRecord SessionRecord(std::uint32_t flags, const std::string& remote, std::uint32_t start)
{
    TActivityRecord record = TaskRecord(stActive | stSession);
    record.SetSessionFlags(flags);
    record.SetSessionStart(start);
    record.SetRemoteSystem(remote);
    return record;
}

std::vector<TBounds> Bounds(const TTimelineStrip& strip)
{
    std::vector<TBounds> bounds;
    for (const TStateStretch& s : strip.Stretches)
        bounds.push_back({s.Class, s.Began, s.Ended});
    return bounds;
}

QString BoundsText(const std::vector<TBounds>& bounds, std::uint32_t origin)
{
    QStringList parts;
    for (const TBounds& b : bounds)
        parts << QStringLiteral("%1:%2-%3")
                     .arg(static_cast<int>(b.Class))
                     .arg(static_cast<qint64>(b.Began) - origin)
                     .arg(static_cast<qint64>(b.Ended) - origin);
    return parts.join(QLatin1Char(' '));
}
