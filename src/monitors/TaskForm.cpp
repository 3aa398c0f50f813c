/*
 * Shows a monitored task as a status line, a message list and session figures, in a window with
 * three possible heights. FormClick and a double click on the time label take the same path: poll
 * the record, refresh the time and the session panel, decode, then show and log the result. The
 * view flags in Fields decide the height, but a change to them resizes nothing until
 * ApplyViewHeight runs.
 */
#include "TaskForm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStyle>

#include "common/DateTime.h"
#include "common/ProgramState.h"
#include "common/Text.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/MessageListBox.h"
#include "monitors/MonitorHost.h"
#include "monitors/MonitorWindow.h"
#include "monitors/SessionPanel.h"
#include "shell/ProgramSettings.h"
#include "shell/Scaling.h"

namespace {

constexpr int DesignClientWidth = 363;
// The three heights are for the whole window with its title bar and frame, unlike the client
// width, to which FormCreate adds the frame.
constexpr int StatusViewHeight = 68;
constexpr int VerboseViewHeight = 197;
constexpr int SessionViewHeight = 344;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TTaskForm::TTaskForm(TMonitorHost& host, QWidget* parent) : TListTaskMonitor(host, parent)
{
    setWindowFlags(MonitorWindowFlags(Qt::WindowMinimizeButtonHint));
    BuildControls();
    BuildPopupMenu();
    FormCreate();
}

void TTaskForm::FormCreate()
{
    ActBriefTime->setText(QStringLiteral("?"));
    // The view flags are set before the size, because ViewHeight reads them.
    Fields.Verbose = ProgramSettings.DefaultVerbose;
    Fields.Session = ProgramSettings.ShowSessionInfo;
    const int frame = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    setFixedSize(Scaled(DesignClientWidth) + 2 * frame, ViewHeight());
    MonMsgs->setFocus();
    if (ProgramSettings.DefaultMinimized)
        SetShownState(Qt::WindowMinimized);
}

// The saved size is not used: the width stays and the height follows the saved view.
void TTaskForm::PlaceWindow(const TTaskCTL& settings)
{
    Fields.Session = settings.Session;
    Fields.Verbose = settings.Verbose;
    // Placed in the normal state, so that a minimized window is later restored to this place.
    SetShownState(Qt::WindowNoState);
    ApplyViewHeight();
    move(settings.Left, settings.Top);
    SetShownState(settings.Minimized ? Qt::WindowMinimized : Qt::WindowNoState);
}

void TTaskForm::AnnounceStart()
{
    const TDateTime now = LocalNow();
    const TDateTimeFormatter& formatter = Host.Formatter();
    ActBrief->setText(Text("Created " + formatter.ShortDate(now) + " at " + formatter.ShortTime(now)));
    TListTaskMonitor::AnnounceStart();
}

void TTaskForm::FormClick(QObject*)
{
    ActBriefTimeDblClick(this);
}

void TTaskForm::ActBriefTimeDblClick(QObject*)
{
    // The batch lasts until the method returns, so it spans the decoding and logging below.
    const TMessageListBox::TLineBatch batch(*MonMsgs);
    if (!PollRecord())
        return;
    // The time and the session figures are refreshed before decoding, so they change even when the
    // decoded texts then say NoUpdate.
    ActBriefTime->setText(Text(Host.Formatter().LongTime(LocalNow())));
    ShowSessionPanel();
    const ActivityTexts texts = DecodeActivity(Fields, *this);
    WatchStay(texts);
    ShowActivity(texts);
}

void TTaskForm::ShowSessionPanel()
{
    const TSessionPanelTexts texts = SessionPanelTexts(Fields.Record(), Host.Formatter());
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
    // With KeepDetail the earlier detail line stays in place under the new brief text.
    if (!texts.KeepDetail)
        ActDetail1->setText(Text(texts.DetailText));
    SetCaption(TaskCaption(Fields.TaskNum, texts.BriefText));
    LogActivityEvent(Fields, *this, texts);
}

// Verbose outranks Session. With Verbose off the design height is 68 even if Session is on; with
// Verbose on, Session chooses 344 instead of 197.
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
    if (!PopupOverClient(*this, *TaskPopup, *event, TPopupPlace::LeftOfMouse))
        TListTaskMonitor::contextMenuEvent(event);
}

bool TTaskForm::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is acted on but not swallowed: the base class still receives it. The label
    // reports here because BuildStatusLine installs this window as its event filter.
    if (watched == ActBriefTime && event->type() == QEvent::MouseButtonDblClick)
        ActBriefTimeDblClick(ActBriefTime);
    return TListTaskMonitor::eventFilter(watched, event);
}

void TTaskForm::TaskPopupPopup()
{
    TaskPopupEnabledItem->setChecked(Fields.Enabled);
    TaskPopupVerboseItem->setChecked(Fields.Verbose);
    TaskPopupSessionItem->setChecked(Fields.Session);
    // Session makes no visible difference outside the verbose view, so the item is greyed there.
    TaskPopupSessionItem->setEnabled(Fields.Verbose);
    TaskPopupCopyItem->setEnabled(MonMsgs->count() > 0);
    InfoPopupProgIDItem->setText(Text(Fields.TaskText()));
}

void TTaskForm::TaskPopupEnabledItemClick()
{
    ToggleEnabled();
    // Qt has already flipped the check mark, perhaps from a stale state if a shortcut was used
    // without opening the menu. Setting it from Fields makes the two agree again.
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
    // In the status view the choice is only remembered; it takes effect on the height when Verbose
    // is next switched on.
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
    MonMsgs->CopyChosenLines();
}

void TTaskForm::PUSelectAllItemClick()
{
    MonMsgs->selectAll();
}
