/*
 * Builds the paths of the simulator's files from one folder.
 */
#include "SimFolder.h"

#include "history/HistoryRecord.h"

const char* HistoryFileName(THistoryDirection direction)
{
    return direction == THistoryDirection::Inbound ? InboundHistoryName : OutboundHistoryName;
}

// The empty test must come before back(); an empty folder becomes "/", the root.
TSimFolder::TSimFolder(const std::string& folder) : FPath(folder)
{
    if (FPath.empty() || FPath.back() != '/')
        FPath += '/';
}

std::string TSimFolder::History(THistoryDirection direction) const
{
    return FPath + HistoryFileName(direction);
}
