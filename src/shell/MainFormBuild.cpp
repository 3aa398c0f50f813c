// Building the main window: menus, pop-up menu, tool bar, status bar, client area, timer,
// and the table that ties each command to its items.
#include "MainForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/MonitorTypes.h"
#include "monitors/MonitorWindow.h"
#include "shell/Scaling.h"

namespace {

// Timer1Timer runs on the window's own thread at this pace, so work done in the tick itself holds
// up the user interface.
constexpr int TickIntervalMs = 500;
// In design pixels, like the lefts given to AddSpeedButton; Scaled turns them into screen pixels.
// The tool bar takes its height from the same number, so the buttons fill it exactly.
constexpr int SpeedButtonSize = 25;
// In design pixels too. The row's margins take 2 at the top and 2 at the bottom, which leaves the
// small panels 25 less the frame of Panel1.
constexpr int StatusBarHeight = 29;

// The menu bar owns the menu. An ampersand in the caption marks the letter that opens it with Alt.
QMenu* AddMenu(QMenuBar& bar, const char* name, const char* caption)
{
    QMenu* menu = bar.addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    return menu;
}

} // namespace

// The menu owns the item; the members of the form only point to it. The hint may be left out but
// must not be null, because its first character is read.
QAction* TMainForm::AddItem(QMenu& menu, const char* name, const char* caption, const char* hint)
{
    QAction* item = menu.addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    if (*hint)
        SetHint(*item, hint);
    return item;
}

// The order of the calls is the order of the menus from left to right. Each call also fills the
// item pointers that CreateCommands copies later.
void TMainForm::CreateMainMenu()
{
    menuBar()->setObjectName("MainMenu");
    CreateFileMenu();
    CreateTaskMenu();
    CreateWindowMenu();
    CreateHelpMenu();
}

void TMainForm::CreateFileMenu()
{
    QMenu& menu = *AddMenu(*menuBar(), "FileMenu", "&File");
    FileOpenItem = AddItem(menu, "FileOpenItem", "&Open...", "Load profile");
    // The shortcut belongs to the action and not to the menu, so it triggers the same handler as a
    // click on the item.
    FileOpenItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSaveItem = AddItem(menu, "FileSaveItem", "&Save", "Save the current profile");
    FileSaveItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The keys must work with the menu hidden; the pop-up menu's Save shows the same key.
    addAction(FileOpenItem);
    addAction(FileSaveItem);
    FileSaveAsItem = AddItem(menu, "FileSaveAsItem", "Save &As...", "Save the current profile under a different name");
    menu.addSeparator();
    FilePropertiesItem = AddItem(menu, "FilePropertiesItem", "Propert&ies", "Program configuration");
    menu.addSeparator();
    FileExitItem = AddItem(menu, "FileExitItem", "E&xit", "Exit program");
}

void TMainForm::CreateTaskMenu()
{
    QMenu& menu = *AddMenu(*menuBar(), "TaskMenu", "&Task");
    TaskNewItem = AddItem(menu, "TaskNewItem", "&New...");
    TaskNewItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    TaskCloseAllItem = AddItem(menu, "TaskCloseAllItem", "Close &All", "Close all monitors");
    menu.addSeparator();
    // The submenu is itself no command and has no row in CreateCommands; only its two items do.
    QMenu* history = menu.addMenu("History m&onitors");
    history->setObjectName("TaskHisMonItem");
    TaskIHisMonItem = AddItem(*history, "TaskIHisMonItem", "&Inbound");
    TaskOHisMonItem = AddItem(*history, "TaskOHisMonItem", "Out&bound");
    // ShowCommandState sets the check mark and disables the item while a history monitor of that
    // direction is open, so both items have to be checkable.
    TaskIHisMonItem->setCheckable(true);
    TaskOHisMonItem->setCheckable(true);
    TaskTimelineItem = AddItem(menu, "TaskTimelineItem", "&Timeline", "Show what every task did over the last hours");
}

void TMainForm::CreateWindowMenu()
{
    // Kept in a member because UpdateWindowList adds the open monitors below these fixed items. It
    // deletes only the entries it added itself.
    WndwMenu = AddMenu(*menuBar(), "WndwMenu", "&Window");
    QMenu& menu = *WndwMenu;
    WindowTileItem = AddItem(menu, "WindowTileItem", "&Tile vertically", "Tile task monitors vertically");
    WindowTileHItem = AddItem(menu, "WindowTileHItem", "Tile &horizontally", "Tile task monitors horizontally");
    WindowCascadeItem = AddItem(menu, "WindowCascadeItem", "&Cascade", "Cascade all monitors");
    WindowArrangeItem = AddItem(menu, "WindowArrangeItem", "&Arrange All", "Arrange minimized monitors");
    menu.addSeparator();
    WindowMiniAllItem = AddItem(menu, "WindowMiniAllItem", "&Minimize all", "Minimize all monitors");
    WindowRestMiniItem = AddItem(menu, "WindowRestMiniItem", "&Restore minimized", "Restore all minimized monitors");
}

void TMainForm::CreateHelpMenu()
{
    QMenu& menu = *AddMenu(*menuBar(), "HelpMenu", "&Help");
    HelpAboutItem = AddItem(menu, "HelpAboutItem", "&About...", "Show program information");
}

// contextMenuEvent opens this menu. The Save caption carries its key as text after a tab, which
// only displays it: a second action with a real Ctrl+S would make the key ambiguous, and Qt would
// then trigger neither.
void TMainForm::CreatePopup()
{
    MainPopup = new QMenu(this);
    MainPopup->setObjectName("MainPopup");
    QMenu& menu = *MainPopup;
    PopupHideBorderItem = AddItem(menu, "PopupHideBorderItem", "Hide title&bar", "Remove border and titlebar of main window");
    PopupHideTBItem = AddItem(menu, "PopupHideTBItem", "Hide &tool bar",
                              "Disable the tool bar displayed below the program menu");
    PopupHideSBItem = AddItem(menu, "PopupHideSBItem", "Hide &status bar",
                              "Hide the status bar displayed at the bottom of the program window");
    PopupHideMItem = AddItem(menu, "PopupHideMItem", "Hide &menu", "Disable the program menu");
    // The marks mirror ProgramSettings: MainPopupPopup sets them at each opening, and the click
    // handlers set them again after changing the setting. If RemoveMenu returns false, the mark of
    // the menu's item therefore goes off again.
    for (QAction* item : {PopupHideBorderItem, PopupHideTBItem, PopupHideSBItem, PopupHideMItem})
        item->setCheckable(true);
    menu.addSeparator();
    // Ctrl+S itself belongs to FileSaveItem, which the window keeps even with the menu hidden.
    PopupSaveItem = AddItem(menu, "PopupSaveItem", "&Save\tCtrl+S", "Save the current profile");
    PopupSaveAsItem = AddItem(menu, "PopupSaveAsItem", "Save &As...", "Save the current profile under a different name");
    PopupExitItem = AddItem(menu, "PopupExitItem", "E&xit program");
}

// SpeedBar must exist already, as it becomes the button's parent. The bar has no layout, so each
// button stays at the place given here.
QToolButton* TMainForm::AddSpeedButton(const char* name, int left, const char* icon, const char* hint)
{
    auto* button = new QToolButton(SpeedBar);
    button->setObjectName(name);
    button->setGeometry(Scaled(left), 0, Scaled(SpeedButtonSize), Scaled(SpeedButtonSize));
    // The icon is a program resource: "open" becomes ":/icons/open.svg".
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    button->setAutoRaise(true);
    SetHint(*button, hint);
    return button;
}

// Lefts go up by 24 within a group, one less than the button size, so neighbours share a pixel
// column: the first button covers 8 to 32 and the second starts at 32. Between groups the step is
// 32, which leaves a gap of 7.
void TMainForm::CreateSpeedBar()
{
    SpeedBar = new QFrame;
    SpeedBar->setObjectName("SpeedBar");
    SpeedBar->setFixedHeight(Scaled(SpeedButtonSize));
    SpButOpen = AddSpeedButton("SpButOpen", 8, "open", "Load profile");
    SpButSave = AddSpeedButton("SpButSave", 32, "save", "Save environment to current profile");
    SpButSaveAs = AddSpeedButton("SpButSaveAs", 56, "saveas", "Save environment to a profile");
    SpeedButton1 = AddSpeedButton("SpeedButton1", 80, "new", "Create a new monitor");
    SpButProperties = AddSpeedButton("SpButProperties", 112, "properties", "Program configuration");
    SpeedButton3 = AddSpeedButton("SpeedButton3", 136, "exit", "Exit program");
    SpButtonTile = AddSpeedButton("SpButtonTile", 168, "tile", "Tile|");
    SpButtonCasc = AddSpeedButton("SpButtonCasc", 192, "cascade", "Cascade|");
    SpButtonArr = AddSpeedButton("SpButtonArr", 216, "arrange", "Arrange|");
    SpeedButton8 = AddSpeedButton("SpeedButton8", 248, "about", "About|");
}

// Needs Panel1 with its layout in place, since the panel is appended to that row. The order of the
// calls is therefore the order from left to right.
QLabel* TMainForm::AddStatusPanel(const char* name, int width, const char* hint)
{
    auto* panel = new QLabel(Panel1);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFixedWidth(Scaled(width));
    panel->setAlignment(Qt::AlignCenter);
    // The font is changed in a copy, which takes effect only when it is set back.
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    SetHint(*panel, hint);
    Panel1->layout()->addWidget(panel);
    return panel;
}

void TMainForm::CreateStatusBar()
{
    // The panel's own text is the hint of what is under the mouse.
    Panel1 = new QLabel;
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setFixedHeight(Scaled(StatusBarHeight));
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel1->setIndent(Scaled(4));
    // Passing Panel1 installs the row as its layout, which is where AddStatusPanel finds it.
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(Scaled(2), Scaled(2), Scaled(2), Scaled(2));
    row->setSpacing(Scaled(2));
    // The stretch comes first and pushes the panels to the right edge. They take 40 + 40 + 57 + 55
    // = 192 design pixels plus margins and gaps; what is left of them stays free for the text of
    // Panel1.
    row->addStretch();
    PnlStatusMail = AddStatusPanel("PnlStatusMail", 40, "Mail waiting indicator");
    PnlStatusFax = AddStatusPanel("PnlStatusFax", 40, "Fax waiting indicator");
    PnlStatusUD = AddStatusPanel("PnlStatusUD", 57, "Undialable indicator");
    // The clock's hint reaches the status bar only, never a tooltip.
    CurrentTime = AddStatusPanel("CurrentTime", 55, "|Current time");
}

// The bars and the MDI area are made without a parent; adding them to the column makes them
// children of the client widget, which the window owns as its central widget.
void TMainForm::CreateClientArea()
{
    CreateSpeedBar();
    MdiArea = new QMdiArea;
    MdiArea->setObjectName("MdiArea");
    CreateStatusBar();
    auto* client = new QWidget;
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(SpeedBar);
    // The only row with a stretch factor, so the monitors' area gets the height that a hidden tool
    // bar or status bar gives up.
    column->addWidget(MdiArea, 1);
    column->addWidget(Panel1);
    setCentralWidget(client);
}

void TMainForm::CreateTimer()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(TickIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    // The first tick comes from the event loop, 500 ms from now at the earliest. Ticks missed
    // during a long handler are skipped and do not queue up. FileExit stops the timer before it
    // drops the reader.
    Timer1->start();
}

// Must run after the menus, the pop-up menu and the tool bar are built, because the rows copy the
// pointers. One that is still null would be skipped without a message and its item would do
// nothing.
void TMainForm::CreateCommands()
{
    using Rule = TEnableRule;
    // Fields left out of a row keep their defaults: no item, no button, always enabled. A
    // HistoryClosed row needs its menu item, which ShowCommandState uses without a null check.
    Commands = {
        {&TMainForm::FileOpen, FileOpenItem, nullptr, SpButOpen},
        {&TMainForm::FileSave, FileSaveItem, PopupSaveItem, SpButSave, Rule::AnyMonitorAndProfile},
        {&TMainForm::FileSaveAs, FileSaveAsItem, PopupSaveAsItem, SpButSaveAs, Rule::AnyMonitor},
        {&TMainForm::FilePropertiesItemClick, FilePropertiesItem, nullptr, SpButProperties},
        {&TMainForm::FileExit, FileExitItem, PopupExitItem, SpeedButton3},
        {&TMainForm::FileNew, TaskNewItem, nullptr, SpeedButton1},
        {&TMainForm::TaskCloseAllItemClick, TaskCloseAllItem, nullptr, nullptr, Rule::AnyMonitor},
        {&TMainForm::TaskIHisMonItemClick, TaskIHisMonItem, nullptr, nullptr, Rule::HistoryClosed, InboundHistoryTask},
        {&TMainForm::TaskOHisMonItemClick, TaskOHisMonItem, nullptr, nullptr, Rule::HistoryClosed, OutboundHistoryTask},
        {&TMainForm::TaskTimelineItemClick, TaskTimelineItem},
        {&TMainForm::WindowTile, WindowTileItem, nullptr, SpButtonTile, Rule::AnyMonitor},
        {&TMainForm::WindowTileHItemClick, WindowTileHItem, nullptr, nullptr, Rule::AnyMonitor},
        {&TMainForm::WindowCascade, WindowCascadeItem, nullptr, SpButtonCasc, Rule::AnyMonitor},
        {&TMainForm::WindowArrange, WindowArrangeItem, nullptr, SpButtonArr, Rule::AnyMonitor},
        {&TMainForm::WindowMiniAllItemClick, WindowMiniAllItem, nullptr, nullptr, Rule::AnyMonitor},
        {&TMainForm::WindowRestMiniItemClick, WindowRestMiniItem, nullptr, nullptr, Rule::AnyMonitor},
        {&TMainForm::HelpAbout, HelpAboutItem, nullptr, SpeedButton8},
        {&TMainForm::PopupHideBorderItemClick, nullptr, PopupHideBorderItem},
        {&TMainForm::PopupHideTBItemClick, nullptr, PopupHideTBItem},
        {&TMainForm::PopupHideSBItemClick, nullptr, PopupHideSBItem},
        {&TMainForm::PopupHideMItemClick, nullptr, PopupHideMItem},
    };
    for (const TCommand& command : Commands) {
        // The signal is triggered and not toggled: setChecked does not emit triggered, so the code
        // that updates the marks cannot run a command by accident.
        for (QAction* item : {command.MenuItem, command.PopupItem})
            if (item)
                connect(item, &QAction::triggered, this, command.Handler);
        if (command.Button)
            connect(command.Button, &QToolButton::clicked, this, command.Handler);
    }
    // The list of windows is rebuilt right before the menu appears, so titles and order are
    // current. WndwMenuClick also refreshes the enabled states even if the number of monitors has
    // not changed.
    connect(WndwMenu, &QMenu::aboutToShow, this, &TMainForm::WndwMenuClick);
    connect(MainPopup, &QMenu::aboutToShow, this, &TMainForm::MainPopupPopup);
}
