/*
 * Implements a monitor window that consists of a message list and a pop-up menu. The constructor
 * builds the list, then the menu, then sets size and focus; after that SetTaskNum or SetupTask
 * gives the window its task. FormClick does one poll: it fetches the record, decodes it, lets the
 * watchdog see it and writes the caption and log lines. The menu's check mark and grey items are
 * brought up to date from Fields and the list each time it opens.
 */
#include "SimpleTaskLB.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include "common/ProgramState.h"
#include "common/Text.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/MessageListBox.h"
#include "monitors/MonitorHost.h"
#include "monitors/MonitorWindow.h"
#include "shell/ProgramSettings.h"
#include "shell/Scaling.h"

namespace {

constexpr int DesignWidth = 313;
constexpr int DesignHeight = 169;

// Minimized wins when both flags are set.
Qt::WindowState SavedState(const TTaskCTL& settings)
{
    if (settings.Minimized)
        return Qt::WindowMinimized;
    return settings.Maximized ? Qt::WindowMaximized : Qt::WindowNoState;
}

} // namespace

TSimpleTaskLB::TSimpleTaskLB(TMonitorHost& host, QWidget* parent) : TListTaskMonitor(host, parent)
{
    setWindowFlags(MonitorWindowFlags(Qt::WindowMinMaxButtonsHint));
    BuildMessageList();
    BuildPopupMenu();
    // Comes last because it gives the focus to the list, which must exist by then.
    FormCreate();
}

void TSimpleTaskLB::BuildMessageList()
{
    MonMsgs = new TMessageListBox;
    MonMsgs->setObjectName(QStringLiteral("MonMsgs"));
    // The window's hint: the list is all there is of it.
    SetHint(*MonMsgs, QStringLiteral("Task monitor"));
    SetDesignFont(*MonMsgs, false);
    // The sub-window takes ownership of the list here, so MonMsgs is not deleted by hand.
    setWidget(MonMsgs);
}

void TSimpleTaskLB::BuildPopupMenu()
{
    TaskPopup = NewPopup(*this, "TaskPopup", &TSimpleTaskLB::TaskPopupPopup);
    EnabledItem = AddPopupItem(*this, *TaskPopup, "EnabledItem", QStringLiteral("&Enabled"), {},
                               QKeySequence(Qt::CTRL | Qt::Key_E), &TSimpleTaskLB::EnabledItemClick);
    // A checkable item flips its own mark when triggered; EnabledItemClick sets it again from
    // Fields.Enabled.
    EnabledItem->setCheckable(true);
    ClearItem = AddPopupItem(*this, *TaskPopup, "ClearItem", QStringLiteral("C&lear"), {},
                             QKeySequence(Qt::Key_Delete), &TSimpleTaskLB::ClearItemClick);
    StretchHItem = AddPopupItem(*this, *TaskPopup, "StretchHItem", QStringLiteral("Stretch h&orizontal"),
                                QStringLiteral("Stretch window horizontally across main window"), {},
                                &TSimpleTaskLB::StretchHItemClick);
    StretchVItem = AddPopupItem(*this, *TaskPopup, "StretchVItem", QStringLiteral("Stretch &vertical"),
                                QStringLiteral("Stretch window vertically across main window"), {},
                                &TSimpleTaskLB::StretchVItemClick);
    TaskPopup->addSeparator()->setObjectName(QStringLiteral("N1"));
    CopyItem = AddPopupItem(*this, *TaskPopup, "CopyItem", QStringLiteral("&Copy"),
                            QStringLiteral("Copy selected (or all) information in the log window to the clipboard"),
                            QKeySequence(Qt::CTRL | Qt::Key_C), &TSimpleTaskLB::CopyItemClick);
    // TaskPopupPopup greys Copy over an empty list, and a disabled action ignores its shortcut.
    // Without this, Ctrl+C would stay dead after the menu closed, even once new lines had arrived.
    EnableAgainWhenClosed(*TaskPopup, *CopyItem);
    PUSelectAllItem = AddPopupItem(*this, *TaskPopup, "PUSelectAllItem", QStringLiteral("Se&lect all"),
                                   QStringLiteral("Mark all entries as selected"), QKeySequence(Qt::CTRL | Qt::Key_A),
                                   &TSimpleTaskLB::PUSelectAllItemClick);
    InfoPopupProgIDItem = AddInformationMenu(*TaskPopup, "InfoItem", QStringLiteral("&Information"));
}

void TSimpleTaskLB::FormCreate()
{
    resize(Scaled(DesignWidth), Scaled(DesignHeight));
    MonMsgs->setFocus();
    // Just a starting state: PlaceWindow replaces it when saved settings follow.
    if (ProgramSettings.DefaultMinimized)
        SetShownState(Qt::WindowMinimized);
}

// The stored place and size, as they are; a minimized or maximized window returns to them.
void TSimpleTaskLB::PlaceWindow(const TTaskCTL& settings)
{
    // Back to normal first, so that the geometry below is applied to a normal window and not to
    // one that DefaultMinimized has already minimized.
    SetShownState(Qt::WindowNoState);
    setGeometry(settings.Left, settings.Top, settings.Width, settings.Height);
    SetShownState(SavedState(settings));
}

// One poll of the task. The batch is opened before PollRecord, which may itself log an error or
// stuck line, and it closes on each return path, so the list is trimmed and scrolled at most once
// per poll.
void TSimpleTaskLB::FormClick(QObject*)
{
    const TMessageListBox::TLineBatch batch(*MonMsgs);
    if (!PollRecord())
        return;
    const ActivityTexts texts = DecodeActivity(Fields, *this, TLastActivityRule::Simple);
    // Comes before the NoUpdate test, so a record that brings nothing new to show still has its
    // stay checked.
    WatchStay(texts);
    if (texts.NoUpdate)
        return;
    SetCaption(TaskCaption(Fields.TaskNum, texts.BriefText));
    LogActivityEvent(Fields, *this, texts);
}

void TSimpleTaskLB::contextMenuEvent(QContextMenuEvent* event)
{
    // Clicks outside the list, such as on the title bar, go on to the base class.
    if (!PopupOverClient(*this, *TaskPopup, *event, TPopupPlace::LeftOfMouse))
        TListTaskMonitor::contextMenuEvent(event);
}

// Runs just before the menu shows, since monitoring may have been switched or stopped by an error
// since the last opening.
void TSimpleTaskLB::TaskPopupPopup()
{
    EnabledItem->setChecked(Fields.Enabled);
    CopyItem->setEnabled(MonMsgs->count() > 0);
    InfoPopupProgIDItem->setText(QString::fromStdString(Fields.TaskText()));
    // Neither stretch item has a shortcut, so unlike Copy they can stay grey after the menu
    // closes; the next opening decides anew.
    StretchHItem->setEnabled(!isMinimized());
    StretchVItem->setEnabled(!isMinimized());
}

void TSimpleTaskLB::EnabledItemClick()
{
    ToggleEnabled();
    // Takes the mark from the field, so it shows the state ToggleEnabled really left behind.
    EnabledItem->setChecked(Fields.Enabled);
}

void TSimpleTaskLB::ClearItemClick()
{
    // Empties the list alone: the task, its monitoring state and the caption stay as they are.
    MonMsgs->clear();
}

void TSimpleTaskLB::StretchHItemClick()
{
    Host.StretchHorizontally(*this);
}

void TSimpleTaskLB::StretchVItemClick()
{
    Host.StretchVertically(*this);
}

void TSimpleTaskLB::CopyItemClick()
{
    MonMsgs->CopyChosenLines();
}

void TSimpleTaskLB::PUSelectAllItemClick()
{
    // Lasts until the next line is shown, because ShowNewestLine selects the newest line alone.
    MonMsgs->selectAll();
}
