/*
 * Prepares the three files before a run, either by creating them or by checking those that exist.
 * Creation writes the database first and then two identical header-only histories; checking opens
 * the files for reading only. Both stop at the first failure and hand its message up.
 */
#include "SimFiles.h"

#include <array>
#include <string>
#include <vector>

#include "FileCreation.h"
#include "HistoryWriter.h"
#include "activity/ActivityLayout.h"
#include "filelayer/SharedFile.h"

namespace {

constexpr std::array<THistoryDirection, 2> Directions{THistoryDirection::Inbound, THistoryDirection::Outbound};

// The full file size is laid out at once, with the header copied over the leading zeros.
std::vector<std::uint8_t> EmptyDatabase()
{
    std::vector<std::uint8_t> bytes(ActivityFileSize, 0);
    const TActivityHeader header = TActivityHeader::Standard();
    std::copy(header.Bytes.begin(), header.Bytes.end(), bytes.begin());
    return bytes;
}

// Looks at all three names before anything is written, so a refusal leaves the folder untouched.
TSimResult RefuseExisting(const TSimFolder& folder)
{
    std::vector<std::string> names{folder.Database()};
    for (const THistoryDirection direction : Directions)
        names.push_back(folder.History(direction));
    for (const std::string& name : names)
        if (PathExists(name))
            return TSimResult::Failure(name + ": exists already (--overwrite replaces it)");
    return TSimResult::Success();
}

TSimResult CheckDatabase(const std::string& name)
{
    TSharedFile file;
    if (!SharedOpen(name, opRead | shDenyNone, &file))
        return TSimResult::Failure(name + ": " + ErrorText(FileError) + " (--create makes one)");
    TActivityHeader header;
    // A file shorter than the header counts as not standard. The result is kept until after the
    // close, so both outcomes release the file.
    const bool read = SharedRead(&file, header.Bytes.data(), ActivityHeaderSize) == ActivityHeaderSize;
    SharedClose(&file);
    if (!read || !header.IsStandard())
        return TSimResult::Failure(name + ": not an activity database (the header is not the standard one)");
    return TSimResult::Success();
}

} // namespace

TSimResult CreateSimFiles(const TSimFolder& folder, bool overwrite, const TDateTime& now, std::uint8_t task)
{
    if (!overwrite)
        if (TSimResult refused = RefuseExisting(folder); !refused.Ok())
            return refused;
    // A failure here or below does not undo files already written.
    if (TSimResult created = WriteWholeFile(folder.Database(), EmptyDatabase(), overwrite); !created.Ok())
        return created;
    const THistoryRecord header = THistoryRecord::Header(now, task);
    // One header record is the smallest content CheckHistoryFile accepts, and entries can be
    // appended straight after it.
    const std::vector<std::uint8_t> history(header.Bytes.begin(), header.Bytes.end());
    for (const THistoryDirection direction : Directions)
        if (TSimResult created = WriteWholeFile(folder.History(direction), history, overwrite); !created.Ok())
            return created;
    return TSimResult::Success();
}

TSimResult CheckSimFiles(const TSimFolder& folder)
{
    if (TSimResult database = CheckDatabase(folder.Database()); !database.Ok())
        return database;
    for (const THistoryDirection direction : Directions)
        if (TSimResult history = CheckHistoryFile(folder.History(direction)); !history.Ok())
            return history;
    return TSimResult::Success();
}
