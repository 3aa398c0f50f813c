#pragma once

#include <cstdint>

#include "activity/ActivityLayout.h"

// The main window's "Mail", "Fax" and "UnDial" indicators. It clears them at the start of a
// tick; every task monitor's poll may only raise them.
struct TIndicatorFlags {
    bool MailWaiting = false;
    bool FaxWaiting = false;
    bool Undialable = false;

    void Clear() { *this = {}; }
    // Raises the flags whose bits are set in a task's status word. Every monitor calls it
    // on every tick; most statuses raise nothing, and then nothing is written.
    void Raise(std::uint32_t status)
    {
        if ((status & (stMailWaiting | stFaxWaiting | stUndialable)) == 0)
            return;
        MailWaiting |= (status & stMailWaiting) != 0;
        FaxWaiting |= (status & stFaxWaiting) != 0;
        Undialable |= (status & stUndialable) != 0;
    }
};

extern TIndicatorFlags Indicators;
