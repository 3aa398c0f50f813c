/*
 * Builds window captions such as "[Inbound] Mail History * Disabled!" from a task number and a
 * text.
 */
#include "HistoryCaption.h"

#include "common/MonitorTypes.h"

std::string HistoryDirectionWord(std::int16_t task)
{
    return task == InboundHistoryTask ? "Inbound" : "Outbound";
}

std::string HistoryCaption(std::int16_t task, const std::string& text)
{
    return "[" + HistoryDirectionWord(task) + "] Mail History * " + text;
}
