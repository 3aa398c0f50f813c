/*
 * Boils the state of the installation down to one colour and a tool tip, both worked out from the
 * same TTraySummary. ShowsSession answers for a single monitor whether its task counts as in
 * session, going by its settings and the state bits of its record.
 */
#include "TraySummary.h"

#include <algorithm>

#include "common/MonitorTypes.h"

namespace {

// Sorts a copy of its own, so the caller's order stays; 5, 2, 5 becomes "2, 5".
std::string TaskList(std::vector<std::int16_t> tasks)
{
    std::sort(tasks.begin(), tasks.end());
    tasks.erase(std::unique(tasks.begin(), tasks.end()), tasks.end());
    std::string list;
    for (const std::int16_t task : tasks)
        list += (list.empty() ? "" : ", ") + std::to_string(task);
    return list;
}

std::string IndicatorList(const TTraySummary& s)
{
    std::string list;
    for (const auto& [raised, text] : {std::pair{s.MailWaiting, "Mail"}, std::pair{s.FaxWaiting, "Fax"},
                                       std::pair{s.Undialable, "UnDial"}})
        if (raised)
            list += (list.empty() ? "" : ", ") + std::string(text);
    return list;
}

} // namespace

TTrayColour TrayColour(const TTraySummary& s)
{
    // Red is tested before yellow, so waiting mail cannot hide a stopped task or a closed
    // database.
    if (s.Undialable || !s.StoppedTasks.empty() || !s.DatabaseOpen)
        return TTrayColour::Red;
    if (s.MailWaiting || s.FaxWaiting)
        return TTrayColour::Yellow;
    return TTrayColour::Green;
}

std::string TrayToolTip(const TTraySummary& s)
{
    std::string tip = "Tollbrook Activity Monitor";
    // Adds label and list together, so an empty list leaves no bare label. The line break comes
    // first, so the tip never ends in one.
    const auto line = [&tip](const char* label, const std::string& list) {
        if (!list.empty())
            tip += std::string("\n") + label + list;
    };
    if (!s.DatabaseOpen)
        tip += "\nNo database access!";
    line("Tasks stopped by an error: ", TaskList(s.StoppedTasks));
    line("Indicators: ", IndicatorList(s));
    line("Tasks in session: ", TaskList(s.SessionTasks));
    return tip;
}

bool ShowsSession(const TTaskMonitorFields& monitor)
{
    // Settled before the record is read: a disabled or a history monitor does not count, whatever
    // its state.
    if (!monitor.Enabled || monitor.TaskType == HistoryMonitorType)
        return false;
    // The decoder tests these before the session bit.
    const std::uint32_t state = monitor.Record().State();
    // The session bit is not enough: with stFrozen set beside it, the answer is false.
    return (state & stSession) != 0 && (state & (stExternalProgram | stExternalText | stFrozen)) == 0;
}
