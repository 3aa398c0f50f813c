/*
 * Opens the activity database and brings the table up to date on each tick. Start must succeed
 * before the owner goes on ticking. FileError is set to 0 before each access, so that a later
 * error line does not report an older failure.
 */
#include "TopSession.h"

#include <chrono>
#include <utility>

#include "filelayer/ErrorCodes.h"
#include "filelayer/SharedFile.h"

TTickTime TickNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return {LocalNow(), std::chrono::duration_cast<std::chrono::seconds>(now).count()};
}

std::string DatabaseErrorLine(const std::string& fileName, std::uint16_t code)
{
    return "tbtop: " + fileName + ": " + ErrorText(code);
}

// FTable is built from FNow, so FNow must stay declared before it in the class.
TTopSession::TTopSession(std::string databaseFolder, const TDateTimeFormatter& formatter, bool keepLogs)
    : Folder(std::move(databaseFolder)), FNow(TickNow()), FTable(formatter, FNow, keepLogs)
{
}

std::optional<std::string> TTopSession::Start()
{
    FileError = 0;
    if (!Database.Open(Folder)) {
        // A file that opens but is no activity database leaves the layer nothing to report.
        return DatabaseErrorLine(Database.FileName(), FileError != 0 ? FileError : feInvalidFormat);
    }
    DatabaseOpen = true;
    // Marks every task as changed, so that the first tick reads all records.
    FTable.InvalidateAll(Database);
    // An empty list of changed tasks is still a success; only nullopt is a failure.
    if (!Tick())
        return ReadError();
    return std::nullopt;
}

std::optional<std::vector<std::uint16_t>> TTopSession::Tick()
{
    FNow = TickNow();
    FileError = 0;
    if (!Database.RefreshIndex()) {
        Database.Close();
        DatabaseOpen = false;
        return std::nullopt;
    }
    return FTable.Poll(Database, FNow);
}

std::string TTopSession::ReadError() const
{
    return DatabaseErrorLine(Database.FileName(), FileError != 0 ? FileError : feReadError);
}
