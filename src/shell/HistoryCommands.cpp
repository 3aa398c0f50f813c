#include "MainForm.h"

#include <QAction>

#include "common/MonitorTypes.h"
#include "common/TaskCTL.h"
#include "history/HistoryRecord.h"
#include "shell/LocalPath.h"
#include "shell/ProgramSettings.h"

namespace {

TFileDialogRequest HistoryDialog(bool inbound)
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Open mail history");
    // Both cases: the mailer's file names come from systems without case.
    request.Filter = inbound ? QStringLiteral("Mail history (INB*.HIS inb*.his)")
                             : QStringLiteral("Mail history (OUTB*.HIS outb*.his)");
    request.DefaultSuffix = QStringLiteral("HIS");
    request.Folder = FromLocalPath(ProgramSettings.HistoryDir);
    request.FileName = QString::fromLatin1(inbound ? InboundHistoryName : OutboundHistoryName);
    // The monitor only reads; history files on a read-only share are watched too.
    request.MustBeWritable = false;
    return request;
}

// A history monitor without a saved place: SetupTask gives it its default place and size.
TTaskCTL HistorySettings(bool inbound, const std::string& fileName)
{
    TTaskCTL settings;
    settings.Enabled = true;
    settings.Top = -1;
    settings.Left = -1;
    settings.Height = -1;
    settings.Width = 0;
    settings.TaskNum = inbound ? InboundHistoryTask : OutboundHistoryTask;
    settings.TaskType = HistoryMonitorType;
    settings.HistoryFile = fileName;
    return settings;
}

} // namespace

void TMainForm::ConnectHistoryCommands()
{
    connect(TaskIHisMonItem, &QAction::triggered, this, &TMainForm::TaskIHisMonItemClick);
    connect(TaskOHisMonItem, &QAction::triggered, this, &TMainForm::TaskOHisMonItemClick);
}

void TMainForm::TaskIHisMonItemClick()
{
    OpenHistoryMonitor(true);
}

void TMainForm::TaskOHisMonItemClick()
{
    OpenHistoryMonitor(false);
}

void TMainForm::OpenHistoryMonitor(bool inbound)
{
    const QString chosen = FileDialog(this, HistoryDialog(inbound));
    if (chosen.isEmpty())
        return;
    CreateSetUpMonitor(HistorySettings(inbound, ToLocalPath(chosen)));
}
