/*
 * Thins out alerts before they reach the desktop. Indicators are compared with their state at the
 * previous tick, while stopped and stuck monitors arrive as single reports. Both then share Pass
 * and its table of times by kind and task. The settings are checked before Pass, so a kind that is
 * switched off starts no quiet period.
 */
#include "NotificationGate.h"

#include "common/Text.h"

bool TNotificationGate::Pass(TAlertKind kind, std::int16_t task)
{
    const std::int64_t now = Clock.Seconds();
    // Stores the time only for a new key; otherwise `last` points at the earlier entry, unchanged.
    const auto [last, first] = LastSent.try_emplace({kind, task}, now);
    if (first)
        return true;
    // A refusal leaves the stored time alone, so the period runs from the last alert sent: after
    // one at 0, 299 is refused and 300 passes.
    if (now - last->second < QuietSeconds)
        return false;
    last->second = now;
    return true;
}

std::vector<TNotification> TNotificationGate::AfterTick(const TIndicatorFlags& flags, const TAlertSettings& settings)
{
    struct TEdge {
        bool& Was;
        bool Now;
        TAlertKind Kind;
        TNotification Text;
    };
    TEdge edges[] = {
        {WasMail, flags.MailWaiting(), TAlertKind::Mail, {"Mail", "Mail waiting"}},
        {WasFax, flags.FaxWaiting(), TAlertKind::Fax, {"Fax", "Fax waiting"}},
        {WasUndialable, flags.Undialable(), TAlertKind::UnDial, {"UnDial", "Undialable systems"}},
    };
    std::vector<TNotification> sent;
    for (TEdge& edge : edges) {
        const bool raised = edge.Now && !edge.Was;
        // Kept up to date even when nothing is sent, so a rise that was held back is dropped, not
        // announced later.
        edge.Was = edge.Now;
        if (raised && settings.NotifyIndicators && Pass(edge.Kind, NoTask))
            sent.push_back(std::move(edge.Text));
    }
    return sent;
}

std::optional<TNotification> TNotificationGate::MonitorStopped(std::int16_t task, const std::string& caption,
                                                               const TAlertSettings& settings)
{
    if (!settings.NotifyErrors || !Pass(TAlertKind::MonitorError, task))
        return std::nullopt;
    return TNotification{"Monitor stopped by an error", caption};
}

std::optional<TNotification> TNotificationGate::MonitorStuck(std::int16_t task, const std::string& line,
                                                             const TAlertSettings& settings)
{
    if (!settings.NotifyStuck || !Pass(TAlertKind::Stuck, task))
        return std::nullopt;
    return TNotification{"Line stuck", TaskCaption(task, line)};
}
