/*
 * Takes a copy of the history for the hours up to now, one strip per task, and words the tool tip
 * of a single stretch.
 */
#include "TimelineModel.h"

#include "common/DateTime.h"

namespace {

std::string MomentText(std::uint32_t at, const TDateTimeFormatter& formatter)
{
    const TDateTime moment = UnixToDateTime(at);
    return formatter.ShortDate(moment) + ", " + formatter.LongTime(moment);
}

} // namespace

void TTimelineModel::Build(const TStateHistory& history, const std::vector<std::uint8_t>& tasks, int hours,
                           std::uint32_t now)
{
    FTo = now;
    const std::uint32_t span = static_cast<std::uint32_t>(hours) * 3600;
    // Six hours are 21,600 seconds; a clock below that gives 0 instead of wrapping round.
    FFrom = now > span ? now - span : 0;
    FStrips.clear();
    const auto addStrip = [&](std::uint16_t task) { FStrips.push_back({task, history.Stretches(task, FFrom, FTo)}); };
    // Chosen tasks keep the order of the list, and one that has told nothing still gets an empty
    // strip.
    if (!tasks.empty()) {
        for (const std::uint8_t task : tasks)
            addStrip(task);
        return;
    }
    for (std::uint16_t task = 0; task < ActivityTaskCount; ++task)
        if (history.Known(task))
            addStrip(task);
}

std::string StretchToolTip(const TStateStretch& stretch, const TDateTimeFormatter& formatter)
{
    std::string text = stretch.Brief + "\n";
    // A program's detail line is its name again.
    if (!stretch.Detail.empty() && stretch.Detail != stretch.Brief)
        text += stretch.Detail + "\n";
    text += "Began: " + MomentText(stretch.Began, formatter) + "\n";
    // An open stretch's Ended is only the end of the span asked for, so no time is shown.
    text += "Ended: " + (stretch.Open ? std::string("still so") : MomentText(stretch.Ended, formatter));
    return text;
}
