/*
 * Applies a START or STOP request to one task of the activity database. RewriteTask does the file
 * work and is handed a callback that changes the entry and the record.
 */
#include "TaskRecordUpdate.h"

#include "activity/TaskRecordWriter.h"
#include "filelayer/ErrorCodes.h"

namespace {

// What START or STOP makes of a task's entry and record.
void ApplyPostRequest(const TPostRequest& request, const TDateTime& clock, TActivityIndexEntry& entry,
                      TActivityRecord& record)
{
    // Only the bits set in the mask survive from the old status; START adds its own below.
    std::uint32_t status = entry.Status & UpdateKeepsStatus;
    // STOP blanks both texts and sets the code to 0. START without activity info stores the name,
    // code 0 and no stExternalText; with info the code is 100000.
    record.SetProgramName(request.IsStart ? request.ProgramName : std::string());
    record.SetActivityText(request.IsStart ? request.ActivityInfo : std::string());
    const bool withText = request.IsStart && !request.ActivityInfo.empty();
    record.SetActivityCodeLong(withText ? ActivityTextCode : 0);
    if (request.IsStart)
        status |= withText ? stExternalProgram | stExternalText : stExternalProgram;
    // Entry and record get the same status, so both tell the same state.
    entry.Status = status;
    record.SetUpdateTime(PackTimeStamp(clock));
    record.SetState(status);
}

} // namespace

std::string DatabaseFileName(const TPostRequest& request)
{
    // Needs a folder that is empty or ends in a separator, as ReadPostRequest leaves it.
    return request.DatabaseFolder + ActivityDatabaseName;
}

std::uint16_t UpdateTaskRecord(const TPostRequest& request, const TDateTime& clock, std::chrono::milliseconds lockWait)
{
    return RewriteTask(DatabaseFileName(request), request.TaskNumber, lockWait,
                       [&](TActivityIndexEntry& entry, TActivityRecord& record) {
                           ApplyPostRequest(request, clock, entry, record);
                       });
}

std::string UpdateFailureText(const TPostRequest& request, std::uint16_t code)
{
    return "\n" + DatabaseFileName(request) + ": " + ErrorText(code) + "\n";
}
