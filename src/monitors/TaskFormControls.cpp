// Builds the Standard monitor's controls and pop-up menu at their design places.
#include "TaskForm.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRect>

#include "monitors/MessageListBox.h"
#include "monitors/MonitorWindow.h"
#include "shell/Scaling.h"

namespace {

// Design places are in pixels at 96 pixels per inch. A fixed size also keeps a new text
// from asking the window to lay itself out again, which costs more than the text itself.
void Place(QWidget* widget, const QRect& design)
{
    // Both size and position are scaled, and the position counts from the parent's corner, not the
    // window's. At 144 pixels per inch a design width of 254 becomes 381.
    widget->setFixedSize(Scaled(design.width()), Scaled(design.height()));
    widget->move(Scaled(design.x()), Scaled(design.y()));
}

// Creates a control of the given type under its parent, which owns and deletes it; the returned
// pointer is only for access. The position is fixed here, so this is for controls that no layout
// manages.
template <typename Widget>
Widget* Add(QWidget* parent, const char* name, const QRect& design)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    Place(widget, design);
    return widget;
}

// The base of the sunken and bordered panels below. Panels that show foreign text should be made
// through it, since a plain QLabel guesses the format and could take such text for markup.
QLabel* AddPanel(QWidget* parent, const char* name, const QRect& design, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* panel = Add<QLabel>(parent, name, design);
    // The texts come from the mailer's files and the peer: never markup.
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(alignment);
    return panel;
}

QLabel* AddSunkenPanel(QWidget* parent, const char* name, const QRect& design, Qt::Alignment alignment = Qt::AlignCenter)
{
    QLabel* panel = AddPanel(parent, name, design, alignment);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

QLabel* AddBorderedPanel(QWidget* parent, const char* name, const QRect& design)
{
    QLabel* panel = AddPanel(parent, name, design);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    return panel;
}

// With no caption the group is a bare frame, as used for the status line.
QGroupBox* AddGroup(QWidget* parent, const char* name, const QRect& design, const QString& caption = {})
{
    auto* group = Add<QGroupBox>(parent, name, design);
    group->setTitle(caption);
    return group;
}

// Unlike Add, this sets no parent, size or place: the grid does all three. The grid must therefore
// already belong to a group, which then owns the label.
QLabel* AddCell(QGridLayout& grid, const char* name, int row, int column, const QString& caption = {})
{
    auto* label = new QLabel(caption);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid.addWidget(label, row, column);
    return label;
}

// A statistics group: two rows of a caption and a bold number below the group's title,
// which takes the room the desktop's style gives it, with the designed margins and the
// designed columns of 65 and 73 pixels.
QGridLayout* AddStatisticsGrid(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    // In a group 161 wide, the side margins of 8 and the gap of 7 leave 138, which is exactly 65 +
    // 73.
    grid->setContentsMargins(Scaled(8), 0, Scaled(8), Scaled(4));
    grid->setHorizontalSpacing(Scaled(7));
    grid->setVerticalSpacing(0);
    // These are stretch factors, not widths, so the columns keep their proportion when the style's
    // frame leaves less room.
    grid->setColumnStretch(0, 65);
    grid->setColumnStretch(1, 73);
    return grid;
}

QLabel* AddNumberCell(QGridLayout& grid, const char* name, int row)
{
    QLabel* cell = AddCell(grid, name, row, 1);
    // The font is copied and only its weight changed, so family and size still match the captions
    // beside it. The bold has to be set here because the session panel around it is switched to a
    // regular font.
    QFont font = cell->font();
    font.setBold(true);
    cell->setFont(font);
    return cell;
}

// Changes the weight alone. Child widgets inherit it, so one call on the session panel covers the
// labels inside it.
void UseRegularFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
}

} // namespace

void TTaskForm::BuildControls()
{
    // Client starts without a parent; setWidget at the end hands it to the window, which then owns
    // it and the controls below it. The design font is set first because the helpers copy the font
    // a control has inherited by then.
    Client = new QWidget;
    SetDesignFont(*Client, true);
    SetHint(*Client, QStringLiteral("Task monitor"));
    BuildStatusLine();
    BuildMessageArea();
    BuildSessionPanel();
    setWidget(Client);
}

void TTaskForm::BuildStatusLine()
{
    StatusGroup = AddGroup(Client, "StatusGroup", {8, 0, 345, 41});
    SetHint(*StatusGroup, QStringLiteral("Status of the monitored task"));
    // Its place counts from StatusGroup, so it ends at 8 + 4 + 254 = 266 in the client area, two
    // pixels before the time label at 268.
    ActBrief = AddSunkenPanel(StatusGroup, "ActBrief", {4, 11, 254, 25}, Qt::AlignLeft | Qt::AlignVCenter);
    ActBrief->setText(QStringLiteral("ActBrief"));
    // The time label is a sibling of StatusGroup, not its child, though it lies within the group's
    // outline. It must be created after the group to be stacked above it.
    ActBriefTime = AddSunkenPanel(Client, "ActBriefTime", {268, 11, 81, 25});
    SetHint(*ActBriefTime, QStringLiteral("Time of last update for this monitor"));
    UseRegularFont(ActBriefTime);
    QPalette palette = ActBriefTime->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    ActBriefTime->setPalette(palette);
    // QLabel has no double-click signal, so eventFilter picks the event up and starts a poll.
    ActBriefTime->installEventFilter(this);
}

void TTaskForm::BuildMessageArea()
{
    // MonMsgs is inherited, not declared in TTaskForm. It has to exist before FormCreate gives it
    // the focus.
    MonMsgs = Add<TMessageListBox>(Client, "MonMsgs", {8, 48, 345, 89});
    SetHint(*MonMsgs, QStringLiteral("Activity messages for the monitored task"));
    UseRegularFont(MonMsgs);
    ActDetail1 = AddPanel(Client, "ActDetail1", {8, 144, 345, 25}, Qt::AlignLeft | Qt::AlignVCenter);
}

void TTaskForm::BuildSessionPanel()
{
    // The panel begins below the detail line, which ends at 144 + 25 = 169. It is never hidden:
    // the window height from ViewHeight alone decides whether it comes into view.
    pnlActDetail = Add<QFrame>(Client, "pnlActDetail", {8, 176, 345, 137});
    pnlActDetail->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    UseRegularFont(pnlActDetail);
    pnlFldRemoteInfo = AddPanel(pnlActDetail, "pnlFldRemoteInfo", {8, 4, 332, 25}, Qt::AlignLeft | Qt::AlignVCenter);
    pnlFldRemoteAddress = AddBorderedPanel(pnlActDetail, "pnlFldRemoteAddress", {8, 30, 160, 25});
    SetHint(*pnlFldRemoteAddress, QStringLiteral("Network address of remote system or telephone number of remote fax"));
    pnlFldSessTime = AddBorderedPanel(pnlActDetail, "pnlFldSessTime", {176, 30, 160, 25});
    pnlFldSessTime->setMargin(1);

    grpOutStat = AddGroup(pnlActDetail, "grpOutStat", {8, 56, 161, 73}, QStringLiteral("Outbound statistics"));
    // The group owns the grid, so the reference stays valid after this method. Row 0 holds files
    // and row 1 bytes, and each caption must share its row with its number.
    QGridLayout& out = *AddStatisticsGrid(grpOutStat);
    AddCell(out, "lblOutFiles", 0, 0, QStringLiteral("Files sent:"));
    AddCell(out, "lblOutBytes", 1, 0, QStringLiteral("Bytes sent:"));
    // Only the number labels are kept as members, because ShowSessionPanel rewrites them after a
    // poll; the captions never change.
    lblFldOutFiles = AddNumberCell(out, "lblFldOutFiles", 0);
    lblFldOutBytes = AddNumberCell(out, "lblFldOutBytes", 1);

    GroupBox1 = AddGroup(pnlActDetail, "GroupBox1", {176, 56, 161, 73}, QStringLiteral("Inbound statistics"));
    QGridLayout& in = *AddStatisticsGrid(GroupBox1);
    AddCell(in, "lblInFiles", 0, 0, QStringLiteral("Files rcvd:"));
    AddCell(in, "lblInBytes", 1, 0, QStringLiteral("Bytes rcvd:"));
    lblFldInFiles = AddNumberCell(in, "lblFldInFiles", 0);
    lblFldInBytes = AddNumberCell(in, "lblFldInBytes", 1);
}

void TTaskForm::BuildPopupMenu()
{
    // TaskPopupPopup sets the check marks, the greyed items and the program name from the current
    // state, so none of that is set here.
    TaskPopup = NewPopup(*this, "TaskPopup", &TTaskForm::TaskPopupPopup);
    TaskPopupEnabledItem = AddPopupItem(*this, *TaskPopup, "TaskPopupEnabledItem", QStringLiteral("&Enabled"), {},
                                        QKeySequence(Qt::CTRL | Qt::Key_E), &TTaskForm::TaskPopupEnabledItemClick);
    TaskPopupVerboseItem = AddPopupItem(*this, *TaskPopup, "TaskPopupVerboseItem", QStringLiteral("&Verbose"),
                                        QStringLiteral("Display verbose monitor information"),
                                        QKeySequence(Qt::Key_Insert), &TTaskForm::TaskPopupVerboseItemClick);
    TaskPopupSessionItem = AddPopupItem(*this, *TaskPopup, "TaskPopupSessionItem", QStringLiteral("&Session"),
                                        QStringLiteral("Shows last/current session information"), {},
                                        &TTaskForm::TaskPopupSessionItemClick);
    // The Delete key empties the whole list, not just the selected lines.
    TaskPopupClearItem = AddPopupItem(*this, *TaskPopup, "TaskPopupClearItem", QStringLiteral("C&lear"),
                                      QStringLiteral("Clear verbose activity log window"),
                                      QKeySequence(Qt::Key_Delete), &TTaskForm::TaskPopupClearItemClick);
    TaskPopup->addSeparator()->setObjectName(QStringLiteral("N1"));
    TaskPopupCopyItem = AddPopupItem(
        *this, *TaskPopup, "TaskPopupCopyItem", QStringLiteral("&Copy"),
        QStringLiteral("Copy selected (or all) information in the log window to the clipboard"),
        QKeySequence(Qt::CTRL | Qt::Key_C), &TTaskForm::TaskPopupCopyItemClick);
    PUSelectAllItem = AddPopupItem(*this, *TaskPopup, "PUSelectAllItem", QStringLiteral("Se&lect all"),
                                   QStringLiteral("Mark all entries as selected"), QKeySequence(Qt::CTRL | Qt::Key_A),
                                   &TTaskForm::PUSelectAllItemClick);
    for (QAction* item : {TaskPopupEnabledItem, TaskPopupVerboseItem, TaskPopupSessionItem})
        item->setCheckable(true);
    // TaskPopupPopup greys Copy when the list is empty, and a disabled action ignores its
    // shortcut. Enabling it again on closing keeps Ctrl+C working for lines that arrive later.
    EnableAgainWhenClosed(*TaskPopup, *TaskPopupCopyItem);
    // The returned item is kept because TaskPopupPopup writes the task text into it.
    InfoPopupProgIDItem = AddInformationMenu(*TaskPopup, "TaskPopupInfoItem", QStringLiteral("Information"),
                                             QStringLiteral("Information about the program currently being monitored"));
}
