/*
 * Appends stamped message lines and drops the oldest once the limit is passed.
 */
#include "TaskLog.h"

void TTaskLog::AddMessage(const std::string& text)
{
    FLines.push_back(MessageLine(Formatter, Now, text));
    if (FLines.size() > LogLimit)
        FLines.pop_front();
}

void TTaskLog::DropLastMessage()
{
    if (!FLines.empty())
        FLines.pop_back();
}
