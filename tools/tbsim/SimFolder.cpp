#include "SimFolder.h"

TSimFolder::TSimFolder(const std::string& folder) : FPath(folder)
{
    if (FPath.empty() || FPath.back() != '/')
        FPath += '/';
}

std::string TSimFolder::History(THistoryDirection direction) const
{
    return FPath + (direction == THistoryDirection::Inbound ? "INBOUND.HIS" : "OUTBOUND.HIS");
}
