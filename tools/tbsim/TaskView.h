#pragma once

#include <cstdint>
#include <string>

#include "activity/ActivityLayout.h"

// Everything a mailer task shows in its record. A session's fields stay after the session,
// as they describe the last one.
struct TTaskView {
    std::uint32_t State = 0;
    std::uint16_t ActivityCode = 0;
    // OEM characters, like every text below.
    std::string ActivityText;
    std::uint32_t SessionFlags = 0;
    std::uint32_t SessionStart = 0;
    std::int32_t FilesSent = 0;
    std::int32_t BytesSent = 0;
    std::int32_t FilesReceived = 0;
    std::int32_t BytesReceived = 0;
    std::string RemoteSystem;
    std::string RemoteExtra;
    std::string RemoteAddress;
    std::string ProgramName;

    // Sets every field above, the state bits included, and leaves the bytes the mailer
    // does not describe as they are.
    void StoreInto(TActivityRecord& record) const;
};
