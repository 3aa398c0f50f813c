#include "SimpleTaskTL.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "common/ProgramState.h"
#include "common/Text.h"
#include "monitors/ActivityDecoder.h"
#include "monitors/CircleShape.h"
#include "monitors/MonitorHost.h"
#include "monitors/MonitorWindow.h"
#include "monitors/TaskRecordPoll.h"
#include "monitors/TrafficLightColours.h"
#include "shell/Scaling.h"

namespace {

// The designed client area; the frame around it is the desktop's.
constexpr int DesignClientWidth = 104;
constexpr int DesignClientHeight = 33;
constexpr int CircleTop = 8;
constexpr int CircleSize = 16;

QColor Colour(const TColour& colour)
{
    return {colour.Red, colour.Green, colour.Blue};
}

} // namespace

TSimpleTaskTL::TSimpleTaskTL(TMonitorHost& host, QWidget* parent) : TaskMonitor(host, parent)
{
    setWindowFlags(MonitorWindowFlags());
    BuildControls();
    BuildPopupMenu();
    FormCreate();
}

void TSimpleTaskTL::BuildControls()
{
    Client = new QWidget;
    SetDesignFont(*Client, true);
    Client->setFixedSize(ScaledSize(DesignClientWidth, DesignClientHeight));
    // The panel fills the client area, its bevel all round inside the frame.
    pnlBG = new QFrame(Client);
    pnlBG->setObjectName(QStringLiteral("pnlBG"));
    pnlBG->setGeometry(Client->rect());
    pnlBG->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlBG->setLineWidth(1);
    shStatus = AddCircle("shStatus", 8, QStringLiteral("Status indicator"));
    shSession = AddCircle("shSession", 44, QStringLiteral("Session indicator"));
    shDirection = AddCircle("shDirection", 80);
    setWidget(Client);
}

TCircleShape* TSimpleTaskTL::AddCircle(const char* name, int left, const QString& hint)
{
    auto* circle = new TCircleShape(pnlBG);
    circle->setObjectName(QString::fromLatin1(name));
    circle->setGeometry(ScaledRect(left, CircleTop, CircleSize, CircleSize));
    SetHint(*circle, hint);
    return circle;
}

void TSimpleTaskTL::BuildPopupMenu()
{
    TaskPopup = NewPopup(*this, "TaskPopup", &TSimpleTaskTL::TaskPopupPopup);
    EnabledItem = AddPopupItem(*this, *TaskPopup, "EnabledItem", QStringLiteral("&Enabled"), {},
                               QKeySequence(Qt::CTRL | Qt::Key_E), &TSimpleTaskTL::EnabledItemClick);
    EnabledItem->setCheckable(true);
    TaskPopup->addSeparator()->setObjectName(QStringLiteral("N1"));
    InfoPopupProgIDItem = AddInformationMenu(*TaskPopup, "InfoItem", QStringLiteral("&Information"));
}

// The stored DefaultMinimized setting is not for this window.
void TSimpleTaskTL::FormCreate()
{
    const int frame = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    QStyleOptionTitleBar titleBar;
    titleBar.initFrom(this);
    titleBar.titleBarFlags = windowFlags();
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, &titleBar, this);
    setFixedSize(Client->width() + 2 * frame, Client->height() + title + frame);
    shStatus->SetOutline(QColor(128, 128, 128));
}

void TSimpleTaskTL::SetTaskNum(std::int16_t task, std::int16_t type)
{
    WatchTask(task, type);
    SetEnabled(true);
    SetCaption(TaskNumberCaption(task));
}

// Only the stored place is used: the window keeps its size and its normal state.
void TSimpleTaskTL::SetupTask(const TTaskCTL& settings)
{
    WatchTask(settings.TaskNum, settings.TaskType);
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    SetEnabled(true);
    SetCaption(TaskNumberCaption(settings.TaskNum));
    move(settings.Left, settings.Top);
    if (!settings.Enabled)
        ToggleEnabled();
}

// The caption and the circles stay as they are.
void TSimpleTaskTL::SetEnabled(bool value)
{
    Fields.Enabled = value;
    ShowEnabled(value);
}

void TSimpleTaskTL::FormClick(QObject*)
{
    const TPollResult poll = PollTaskRecord(Fields, TaskFetched(), Indicators);
    if (poll.Outcome == TPollOutcome::Error) {
        StopOnError(poll.ErrorText());
        return;
    }
    if (poll.Outcome == TPollOutcome::Changed) {
        ShowLight(DecodeTrafficLight(Fields));
        ObserveStay(DecodeActivityQuietly(Fields.Record()));
    }
    // The window has no list: the error disc and the host's notice tell of a stuck line.
    CheckStuck();
}

// The window has no room for a text: the error icon tells, with the reason as its tool
// tip when the database is closed, and the circles keep their colours. The host is told
// the text the other monitors show.
void TSimpleTaskTL::StopOnError(const std::string& text)
{
    ShowPollProblem(text);
    Fields.Enabled = false;
    setWindowIcon(ErrIconBig());
    ReportStopped(TaskCaption(Fields.TaskNum, text));
}

void TSimpleTaskTL::ShowLight(const TTrafficLight& light)
{
    shStatus->SetFill(Colour(light.Status));
    shSession->SetFill(Colour(light.Session));
    shDirection->SetFill(Colour(light.Direction));
}

void TSimpleTaskTL::contextMenuEvent(QContextMenuEvent* event)
{
    if (!PopupOverClient(*this, *TaskPopup, *event, TPopupPlace::AtMouse))
        TaskMonitor::contextMenuEvent(event);
}

void TSimpleTaskTL::TaskPopupPopup()
{
    EnabledItem->setChecked(Fields.Enabled);
    ShowProgramName(*InfoPopupProgIDItem, Fields.TaskText());
}

void TSimpleTaskTL::EnabledItemClick()
{
    ToggleEnabled();
    EnabledItem->setChecked(Fields.Enabled);
}
