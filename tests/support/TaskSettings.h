#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include "common/TaskCTL.h"

// An enabled monitor that shows all its views, at a place.
inline TTaskCTL MonitorSettings(std::int16_t task, std::int16_t type, std::int16_t left, std::int16_t top,
                                std::int16_t width, std::int16_t height, std::string file = "")
{
    TTaskCTL s;
    s.TaskNum = task;
    s.TaskType = type;
    s.Left = left;
    s.Top = top;
    s.Width = width;
    s.Height = height;
    s.Enabled = s.Verbose = s.Session = true;
    s.HistoryFile = std::move(file);
    return s;
}

inline TTaskCTL WithFlags(TTaskCTL s, bool minimized, bool maximized, bool enabled, bool verbose, bool session)
{
    s.Minimized = minimized;
    s.Maximized = maximized;
    s.Enabled = enabled;
    s.Verbose = verbose;
    s.Session = session;
    return s;
}

// Lets a failed comparison show the settings.
inline void PrintTo(const TTaskCTL& s, std::ostream* out)
{
    *out << "{task " << s.TaskNum << " type " << s.TaskType << " flags " << s.Minimized << s.Maximized << s.Enabled
         << s.Verbose << s.Session << " at " << s.Left << ',' << s.Top << ' ' << s.Width << 'x' << s.Height
         << " file \"" << s.HistoryFile << "\"}";
}
