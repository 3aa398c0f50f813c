#pragma once

#include <string>

#include "MessageSink.h"
#include "TaskMonitorFields.h"

// What a changed record means for a monitor's status line, detail line and message list.
struct ActivityTexts {
    std::string BriefText;
    std::string DetailText;
    // The line for the message list; empty = nothing to add.
    std::string EventText;
    bool KeepDetail = false;
    // EventText is the waiting line, which replaces a waiting line directly before it.
    bool IsWaiting = false;
    // Nothing of this change is to be shown.
    bool NoUpdate = false;
};

// How a monitor remembers LastActivityText. The Standard monitor remembers calling lines and
// external-program texts only. The Simple monitor remembers the event of almost every state,
// so that a session's repeated file-activity line is logged once, and a calling line is
// logged again after any state that changed the memory.
enum class TLastActivityRule { Standard, Simple };

// Decodes monitor.Record() (valid and changed). Program changes and the start of a new session
// go to the sink at once; the event line is left to LogActivityEvent.
[[nodiscard]] ActivityTexts DecodeActivity(TTaskMonitorFields& monitor, TMessageSink& sink,
                                           TLastActivityRule rule = TLastActivityRule::Standard);

// What DecodeActivity would show of `record`, for a monitor that shows no texts of its own:
// nothing is logged and no monitor's memory changes.
[[nodiscard]] ActivityTexts DecodeActivityQuietly(const TActivityRecord& record);

// Adds the event line of `texts`, if any.
void LogActivityEvent(TTaskMonitorFields& monitor, TMessageSink& sink, const ActivityTexts& texts);

// Adds any other line (announcements, "Monitoring started", errors): it ends a run of
// waiting lines, so the next waiting line no longer replaces the one before.
void LogMessage(TTaskMonitorFields& monitor, TMessageSink& sink, const std::string& text);
