#pragma once

#include <cstdint>

// The main window's "Mail", "Fax" and "UnDial" indicators. It clears them at the start of a
// tick; every task monitor's poll may only raise them.
struct TIndicatorFlags {
    bool MailWaiting = false;
    bool FaxWaiting = false;
    bool Undialable = false;

    void Clear() { *this = {}; }
    // Raises the flags whose bits are set in a task's status word.
    void Raise(std::uint32_t status);
};

extern TIndicatorFlags Indicators;
