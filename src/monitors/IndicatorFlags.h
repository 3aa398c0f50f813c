#pragma once

#include <cstdint>

#include "activity/ActivityLayout.h"

// The main window's "Mail", "Fax" and "UnDial" indicators. It clears them at the start of a
// tick; every task monitor's poll may only raise them.
class TIndicatorFlags {
public:
    void Clear() { Raised = 0; }
    void Raise(std::uint32_t status) { Raised |= status & Indicated; }

    [[nodiscard]] bool MailWaiting() const { return (Raised & stMailWaiting) != 0; }
    [[nodiscard]] bool FaxWaiting() const { return (Raised & stFaxWaiting) != 0; }
    [[nodiscard]] bool Undialable() const { return (Raised & stUndialable) != 0; }

private:
    static constexpr std::uint32_t Indicated = stMailWaiting | stFaxWaiting | stUndialable;
    std::uint32_t Raised = 0;
};

extern TIndicatorFlags Indicators;
