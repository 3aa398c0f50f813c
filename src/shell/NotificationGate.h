#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ProgramState.h"
#include "monitors/Clock.h"
#include "shell/AlertSettings.h"

enum class TAlertKind { Mail, Fax, UnDial, MonitorError, Stuck };

// What a desktop notification says.
struct TNotification {
    std::string Summary;
    std::string Body;

    bool operator==(const TNotification&) const = default;
};

// Decides which desktop notifications go out: only the kinds the user switched on; an
// indicator only when it goes from clear to raised; the same kind for the same task at most
// once in five minutes, so a line that keeps failing does not flood the desktop.
class TNotificationGate {
public:
    static constexpr std::int64_t QuietSeconds = 5 * 60;

    explicit TNotificationGate(const TClock& clock) : Clock(clock) {}

    // After every poll tick, with the indicators the monitors raised in it.
    [[nodiscard]] std::vector<TNotification> AfterTick(const TIndicatorFlags& flags, const TAlertSettings& settings);
    // A task monitor stopped by an error; `caption` is the caption it shows.
    [[nodiscard]] std::optional<TNotification> MonitorStopped(std::int16_t task, const std::string& caption,
                                                              const TAlertSettings& settings);
    // A task monitor's watchdog fired with `line` ("Stuck: ...").
    [[nodiscard]] std::optional<TNotification> MonitorStuck(std::int16_t task, const std::string& line,
                                                            const TAlertSettings& settings);

private:
    // Indicators belong to no task.
    static constexpr std::int16_t NoTask = -1;

    // Notes the notification as sent unless one of its kind for its task went out lately.
    [[nodiscard]] bool Pass(TAlertKind kind, std::int16_t task);

    const TClock& Clock;
    bool WasMail = false;
    bool WasFax = false;
    bool WasUndialable = false;
    std::map<std::pair<TAlertKind, std::int16_t>, std::int64_t> LastSent;
};
