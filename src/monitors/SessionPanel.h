#pragma once

#include <string>

#include "activity/ActivityLayout.h"
#include "common/DateTime.h"

// The Standard monitor's session panel: the remote side, the session's direction and start,
// and the file and byte counts, taken from every changed record whatever the view.
struct TSessionPanelTexts {
    std::string RemoteInfo;
    std::string RemoteAddress;
    // Empty while the record carries no session start.
    std::string SessionTime;
    std::string FilesSent;
    std::string BytesSent;
    std::string FilesReceived;
    std::string BytesReceived;

    bool operator==(const TSessionPanelTexts&) const = default;
};

[[nodiscard]] TSessionPanelTexts SessionPanelTexts(const TActivityRecord& record, const TDateTimeFormatter& formatter);
