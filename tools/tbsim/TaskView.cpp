#include "TaskView.h"

void TTaskView::StoreInto(TActivityRecord& record) const
{
    record.SetState(State);
    // The whole 32 bits, so no half of an updater's text code stays behind.
    record.SetActivityCodeLong(ActivityCode);
    record.SetActivityText(ActivityText);
    record.SetSessionFlags(SessionFlags);
    record.SetSessionStart(SessionStart);
    record.SetFilesSent(FilesSent);
    record.SetBytesSent(BytesSent);
    record.SetFilesReceived(FilesReceived);
    record.SetBytesReceived(BytesReceived);
    record.SetRemoteSystem(RemoteSystem);
    record.SetRemoteExtra(RemoteExtra);
    record.SetRemoteAddress(RemoteAddress);
    record.SetProgramName(ProgramName);
}
