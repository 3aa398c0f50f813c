#pragma once

#include <string>

#include "activity/ActivityLayout.h"

enum class THistoryDirection { Inbound, Outbound };

[[nodiscard]] const char* HistoryFileName(THistoryDirection direction);

// The folder tbsim was given and the only three files it ever writes there.
class TSimFolder {
public:
    // A missing trailing separator is added, so no name ever lands beside the folder.
    explicit TSimFolder(const std::string& folder);

    [[nodiscard]] const std::string& Path() const { return FPath; }
    [[nodiscard]] std::string Database() const { return FPath + ActivityDatabaseName; }
    [[nodiscard]] std::string History(THistoryDirection direction) const;

private:
    std::string FPath;
};
