#pragma once

#include <string>

enum class THistoryDirection { Inbound, Outbound };

// The folder tbsim was given and the only three files it ever writes there.
class TSimFolder {
public:
    // A missing trailing separator is added, so no name ever lands beside the folder.
    explicit TSimFolder(const std::string& folder);

    [[nodiscard]] const std::string& Path() const { return FPath; }
    [[nodiscard]] std::string Database() const { return FPath + "ACTMONDB.TB"; }
    [[nodiscard]] std::string History(THistoryDirection direction) const;

private:
    std::string FPath;
};
