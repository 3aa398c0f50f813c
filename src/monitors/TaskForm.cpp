#include "TaskForm.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStyle>

#include "monitors/ActivityDecoder.h"
#include "monitors/DateTime.h"
#include "monitors/IndicatorFlags.h"
#include "monitors/MessageListBox.h"
#include "monitors/MonitorHost.h"
#include "monitors/MonitorIcons.h"
#include "monitors/SessionPanel.h"
#include "monitors/TaskCaption.h"
#include "monitors/TaskRecordPoll.h"
#include "shell/ProgramSettings.h"
#include "shell/Scaling.h"

namespace {

constexpr int DesignClientWidth = 363;
constexpr int StatusViewHeight = 68;
constexpr int VerboseViewHeight = 197;
constexpr int SessionViewHeight = 344;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TTaskForm::TTaskForm(TMonitorHost& host, QWidget* parent) : TaskMonitor(host, parent)
{
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    BuildControls();
    BuildPopupMenu();
    FormCreate();
}

void TTaskForm::FormCreate()
{
    ActBriefTime->setText(QStringLiteral("?"));
    Fields.Verbose = ProgramSettings.DefaultVerbose;
    Fields.Session = ProgramSettings.ShowSessionInfo;
    const int frame = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    setFixedSize(Scaled(DesignClientWidth) + 2 * frame, ViewHeight());
    MonMsgs->setFocus();
    if (ProgramSettings.DefaultMinimized)
        SetMinimized(true);
}

void TTaskForm::SetTaskNum(std::int16_t task, std::int16_t type)
{
    WatchTask(task, type);
    SetEnabled(true);
    StartMonitoring();
}

void TTaskForm::SetupTask(const TTaskCTL& settings)
{
    WatchTask(settings.TaskNum, settings.TaskType);
    Fields.Session = settings.Session;
    Fields.Verbose = settings.Verbose;
    SetEnabled(true);
    StartMonitoring();
    PlaceWindow(settings);
    if (!settings.Enabled)
        ToggleEnabled();
}

// The program that runs now is announced again, and the next poll reads the record.
void TTaskForm::WatchTask(std::int16_t task, std::int16_t type)
{
    Fields.TaskNum = task;
    Fields.TaskType = type;
    Fields.TaskText.clear();
    Host.ActivityDB().Invalidate(static_cast<std::uint16_t>(task));
}

// The saved size is not used: the width stays and the height follows the view.
void TTaskForm::PlaceWindow(const TTaskCTL& settings)
{
    // Placed in the normal state, so that a minimized window is later restored to this place.
    SetMinimized(false);
    ApplyViewHeight();
    move(settings.Left, settings.Top);
    SetMinimized(settings.Minimized);
}

void TTaskForm::StartMonitoring()
{
    const TDateTime now = LocalNow();
    SetCaption(TaskCaption(Fields.TaskNum, "Monitoring started"));
    const TDateTimeFormatter& formatter = Host.Formatter();
    ActBrief->setText(Text("Created " + formatter.ShortDate(now) + " at " + formatter.ShortTime(now)));
    LogMessage(Fields, *this, "Monitoring started");
}

void TTaskForm::SetEnabled(bool value)
{
    Fields.Enabled = value;
    SetCaption(TaskCaption(Fields.TaskNum, value ? "Monitoring resumed" : "Monitoring disabled"));
    setWindowIcon(value ? GoIconBig() : StopIconBig());
    ResetMessageListLook();
    MonMsgs->ShowNewestLine();
}

void TTaskForm::FormClick(QObject*)
{
    ActBriefTimeDblClick(this);
}

void TTaskForm::ActBriefTimeDblClick(QObject*)
{
    const TPollResult poll = PollTaskRecord(Fields, Host.ActivityDB(), Indicators);
    if (poll.Outcome == TPollOutcome::Error) {
        ShowMonitorError(poll.ErrorText);
        return;
    }
    if (poll.Outcome == TPollOutcome::NothingToDo)
        return;
    ActBriefTime->setText(Text(Host.Formatter().LongTime(LocalNow())));
    ShowSessionPanel();
    ShowActivity(DecodeActivity(Fields, *this));
}

void TTaskForm::ShowSessionPanel()
{
    const TSessionPanelTexts texts = SessionPanelTexts(Fields.Record, Host.Formatter());
    lblFldOutFiles->setText(Text(texts.FilesSent));
    lblFldOutBytes->setText(Text(texts.BytesSent));
    lblFldInFiles->setText(Text(texts.FilesReceived));
    lblFldInBytes->setText(Text(texts.BytesReceived));
    pnlFldSessTime->setText(Text(texts.SessionTime));
    pnlFldRemoteInfo->setText(Text(texts.RemoteInfo));
    pnlFldRemoteAddress->setText(Text(texts.RemoteAddress));
}

void TTaskForm::ShowActivity(const ActivityTexts& texts)
{
    if (texts.NoUpdate)
        return;
    ActBrief->setText(Text(texts.BriefText));
    if (!texts.KeepDetail)
        ActDetail1->setText(Text(texts.DetailText));
    SetCaption(TaskCaption(Fields.TaskNum, texts.BriefText));
    LogActivityEvent(Fields, *this, texts);
}

void TTaskForm::ShowMonitorError(const std::string& text)
{
    SetCaption(TaskCaption(Fields.TaskNum, text));
    LogMessage(Fields, *this, text);
    // Only the flag: the caption keeps the error text.
    Fields.Enabled = false;
    setWindowIcon(ErrIconBig());
    ResetMessageListLook();
}

void TTaskForm::AddMessage(const std::string& text)
{
    MonMsgs->AppendLine(Text(MessageLine(Host.Formatter(), LocalNow(), text)));
}

void TTaskForm::DropLastMessage()
{
    MonMsgs->DropLastLine();
}

// Qt shows the new scroll bars at once: no line has to be taken out and put back, so the
// newest line keeps its selection.
void TTaskForm::ResetMessageListLook()
{
    MonMsgs->ResetLook();
}

void TTaskForm::SetCaption(const std::string& text)
{
    setWindowTitle(Text(text));
}

void TTaskForm::SetMinimized(bool minimized)
{
    MinimizeWhenShown = minimized && !mdiArea();
    if (mdiArea())
        setWindowState(minimized ? windowState() | Qt::WindowMinimized : windowState() & ~Qt::WindowMinimized);
}

void TTaskForm::showEvent(QShowEvent* event)
{
    TaskMonitor::showEvent(event);
    if (MinimizeWhenShown) {
        MinimizeWhenShown = false;
        showMinimized();
    }
}

int TTaskForm::ViewHeight() const
{
    if (!Fields.Verbose)
        return Scaled(StatusViewHeight);
    return Scaled(Fields.Session ? SessionViewHeight : VerboseViewHeight);
}

void TTaskForm::ApplyViewHeight()
{
    setFixedSize(width(), ViewHeight());
}

void TTaskForm::contextMenuEvent(QContextMenuEvent* event)
{
    if (!widget() || !widget()->geometry().contains(event->pos())) {
        TaskMonitor::contextMenuEvent(event);
        return;
    }
    // The menu opens to the left of the mouse, its right edge at the mouse position.
    const QPoint at = event->globalPos();
    TaskPopup->popup(QPoint(at.x() - TaskPopup->sizeHint().width(), at.y()));
}

bool TTaskForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ActBriefTime && event->type() == QEvent::MouseButtonDblClick)
        ActBriefTimeDblClick(ActBriefTime);
    return TaskMonitor::eventFilter(watched, event);
}

void TTaskForm::TaskPopupPopup()
{
    TaskPopupEnabledItem->setChecked(Fields.Enabled);
    TaskPopupVerboseItem->setChecked(Fields.Verbose);
    TaskPopupSessionItem->setChecked(Fields.Session);
    TaskPopupSessionItem->setEnabled(Fields.Verbose);
    TaskPopupCopyItem->setEnabled(MonMsgs->count() > 0);
    InfoPopupProgIDItem->setText(Text(Fields.TaskText));
}

// The grey Copy item is only for the open menu: its shortcut must work again as soon as the
// list has lines, and the command itself ignores an empty list.
void TTaskForm::TaskPopupClosed()
{
    TaskPopupCopyItem->setEnabled(true);
}

void TTaskForm::TaskPopupEnabledItemClick()
{
    ToggleEnabled();
    TaskPopupEnabledItem->setChecked(Fields.Enabled);
}

void TTaskForm::TaskPopupVerboseItemClick()
{
    ToggleVerbose();
    ApplyViewHeight();
    TaskPopupVerboseItem->setChecked(Fields.Verbose);
}

void TTaskForm::TaskPopupSessionItemClick()
{
    ToggleSession();
    if (Fields.Verbose)
        ApplyViewHeight();
    TaskPopupSessionItem->setChecked(Fields.Session);
}

void TTaskForm::TaskPopupClearItemClick()
{
    MonMsgs->clear();
}

void TTaskForm::TaskPopupCopyItemClick()
{
    if (MonMsgs->count() == 0)
        return;
    QGuiApplication::clipboard()->setText(MonMsgs->ChosenLinesText());
}

void TTaskForm::PUSelectAllItemClick()
{
    MonMsgs->selectAll();
}
