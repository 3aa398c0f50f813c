#pragma once

#include <cstdint>
#include <string>

// The settings of one monitor as a profile saves them and SetupTask takes them back.
struct TTaskCTL {
    bool Verbose = false;
    bool Enabled = false;
    bool Session = false;
    bool Minimized = false;
    bool Maximized = false;
    std::int16_t Top = 0;
    std::int16_t Left = 0;
    std::int16_t Height = 0;
    std::int16_t Width = 0;
    std::int16_t TaskNum = 0;
    std::int16_t TaskType = 0;
    // History monitors only: the history file; empty for task monitors.
    std::string HistoryFile;

    bool operator==(const TTaskCTL&) const = default;
};
