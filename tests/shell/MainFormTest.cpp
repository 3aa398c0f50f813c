/*
 * Drives the main window as a user would, through menus, buttons, keys and its timer, with a
 * temporary database and settings file. Most tests put in monitors that log their polls, so that
 * the order and effect of each tick can be checked; a few use real monitors or none. Every test
 * begins from reset program state and an empty database, and a test that needs other settings must
 * write them before it builds the form. What follows from a tick or from the idle loop is waited
 * for, not expected at once.
 */
#include "shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

#include "activity/ActivityDB.h"
#include "activity/ActivityLayout.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "filelayer/ErrorCodes.h"
#include "monitors/MonitorFactory.h"
#include "monitors/TaskMonitor.h"
#include "monitors/TaskRecordPoll.h"
#include "shell/DlgNewTask.h"
#include "shell/IniFile.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace {




// Ends with a line end, so tests can append further sections to it directly.
std::string DatabaseSetting(const TTempDir& folder)
{
    return "[Directories]\nDatabase=" + folder.Folder() + "\n";
}

std::filesystem::path DatabaseFile(const TTempDir& folder)
{
    return folder.Path() / "ACTMONDB.TB";
}

void WriteIndexEntry(const TTempDir& folder, std::uint32_t task, std::uint32_t counter, std::uint32_t status)
{
    std::uint8_t bytes[ActivityIndexEntrySize];
    TActivityIndexEntry{counter, status}.Encode(bytes);
    // Opened for reading as well as writing, because writing alone would empty the file. Only the
    // bytes of this one entry change, while the form has the same file open.
    std::fstream file(DatabaseFile(folder), std::ios::binary | std::ios::in | std::ios::out);
    // The tests raise the counter with each new status they write for a task, as a real writer
    // would.
    file.seekp(IndexEntryOffset(task));
    file.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A monitor that polls the task's record as every task monitor does, and logs its polls.
class TTestMonitor : public TaskMonitor {
public:
    struct TPoll {
        std::int16_t Task;
        QObject* Sender;
    };

    // The log is held by reference and must outlive the monitor, so it belongs to the test object
    // and not to a single test.
    TTestMonitor(TMonitorHost& host, std::vector<TPoll>& polls) : TaskMonitor(host), Polls(polls)
    {
        setWidget(new QLabel("watching"));
        resize(200, 120);
    }

    void SetTaskNum(std::int16_t task, std::int16_t type) override
    {
        Fields.TaskNum = task;
        Fields.TaskType = type;
        Fields.Enabled = true;
        setWindowTitle(QString("[%1] test").arg(task));
    }
    void SetupTask(const TTaskCTL& settings) override
    {
        SetTaskNum(settings.TaskNum, settings.TaskType);
        // Has to follow SetTaskNum, which switches the monitor on whatever the settings say.
        Fields.Enabled = settings.Enabled;
    }
    void SetEnabled(bool value) override { Fields.Enabled = value; }
    void FormClick(QObject* sender) override
    {
        // Logged before the poll and without a look at Enabled, so the log counts calls, not
        // successful reads.
        Polls.push_back({Fields.TaskNum, sender});
        // The poll's own result is dropped. What matters to these tests is what it adds to
        // Indicators, from which the form fills its panels after the tick.
        static_cast<void>(PollTaskRecord(Fields, TaskFetched(), Indicators));
    }

private:
    std::vector<TPoll>& Polls;
};

// The minute may turn between this call and the form's own reading of the time, so tests accept
// the value from before or after.
QString ClockNow()
{
    return QTime::currentTime().toString("hh:mm");
}

} // namespace

class TMainFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> Start()
    {
        // Replaces the real monitors: whatever type is asked for, also through the New Task
        // dialog, a logging monitor comes back.
        auto form = std::make_unique<TMainForm>([this](std::int16_t, TMonitorHost& host) -> TaskMonitor* {
            return new TTestMonitor(host, Polls);
        });
        form->resize(900, 600);
        form->show();
        form->activateWindow();
        // Key clicks and shortcuts need an active window. A failure throws, because QVERIFY would
        // return without a value, which this function cannot do.
        if (!QTest::qWaitForWindowActive(form.get()))
            throw std::runtime_error("the main window did not become active");
        return form;
    }

    TTestMonitor* AddMonitor(TMainForm& form, std::int16_t task, std::int16_t type = StandardMonitorType)
    {
        auto* monitor = new TTestMonitor(form, Polls);
        // The form takes the monitor in before it has a task number, the same order the tests with
        // real monitors use.
        form.AddMonitor(monitor);
        monitor->SetTaskNum(task, type);
        monitor->show();
        // The commands that need a monitor come on when the program next waits.
        LetTheLoopIdle();
        return monitor;
    }

    static QMenu& OpenPopup(TMainForm& form)
    {
        QWidget* client = Child<QMdiArea>(form, "MdiArea").viewport();
        const QPoint at(300, 200);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, client->mapToGlobal(at));
        // Sent straight to the client area's viewport, so a monitor that happens to cover the
        // point cannot take the click.
        QApplication::sendEvent(client, &click);
        QMenu& popup = Child<QMenu>(form, "MainPopup");
        if (!QTest::qWaitFor([&popup] { return popup.isVisible(); }))
            throw std::runtime_error("the pop-up menu did not open");
        return popup;
    }

    static void ClickPopupItem(TMainForm& form, const char* name)
    {
        // The menu must be open before the item's place is asked for, since a menu lays out its
        // items when it is shown. The click then goes through the menu as a real one does, instead
        // of triggering the action directly.
        QMenu& popup = OpenPopup(form);
        QAction& item = Child<QAction>(form, name);
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(&item).center());
    }

    static void AwaitTicks(const std::vector<TTestMonitor::TPoll>& polls, std::size_t ticks)
    {
        // Counts log entries, not ticks as such: the two agree with one monitor open, while three
        // monitors give three entries in one tick.
        const std::size_t target = polls.size() + ticks;
        QTRY_VERIFY_WITH_TIMEOUT(polls.size() >= target, 5000);
    }

    static QString IniValue(const char* section, const char* key)
    {
        // A new TIniFile for each call, with a default no test writes, so that a key that was not
        // saved can be told from an empty one.
        return QString::fromStdString(TIniFile(IniFileName().string()).ReadString(section, key, "(missing)"));
    }

    // The monitors write into this log, and each form is local to its test, so the log is still
    // there when the last monitor goes.
    std::vector<TTestMonitor::TPoll> Polls;
    TTempDir Database;

private slots:
    // Qt Test calls this before each test function. The database is written anew each time because
    // some tests cut it short or change its entries.
    void init()
    {
        Polls.clear();
        ResetProgramState();
        WriteEmptyDatabase(DatabaseFile(Database), ActivityFileSize);
        WriteSettings(DatabaseSetting(Database));
    }

    void FirstTickShowsTheClockAndBlankIndicators()
    {
        const QString before = ClockNow();
        auto form = Start();
        const QString clock = Child<QLabel>(*form, "CurrentTime").text();
        // The time is taken before the form starts and again now, which covers a change of minute
        // in between.
        QVERIFY2(clock == before || clock == ClockNow(), qPrintable(clock));
        QVERIFY(DatabaseOpen);
        for (const char* panel : {"PnlStatusMail", "PnlStatusFax", "PnlStatusUD"})
            QCOMPARE(Child<QLabel>(*form, panel).text(), QString());
        QCOMPARE(form->windowTitle(), QString("Tollbrook Activity Monitor * No profile"));
    }

    void TitleNamesTheCurrentProfile()
    {
        CurrentProfile = "/home/op/Profiles/Night.MPR";
        auto form = Start();
        // Only the file name is shown, in lower case and without its folder.
        QCOMPARE(form->windowTitle(), QString("Tollbrook Activity Monitor * night.mpr"));
    }

    void MissingDatabaseGivesTheClockItsAsteriskWithoutAMessage()
    {
        TTempDir empty;
        // Replaces the settings from init before the form reads them; the folder exists but holds
        // no database.
        WriteSettings(DatabaseSetting(empty));
        const QString before = ClockNow();
        auto form = Start();
        QVERIFY(!DatabaseOpen);
        QVERIFY(!QApplication::activeModalWidget());
        const QString clock = Child<QLabel>(*form, "CurrentTime").text();
        QVERIFY2(clock == before + "*" || clock == ClockNow() + "*", qPrintable(clock));
    }

    // Start-up stays quiet, but nothing is left unexplained: the clock's tool tip, the
    // status bar and every monitor that has no access say what could not be opened, why,
    // and where its folder is set.
    void NewcomerLearnsWhyTheDatabaseIsClosed()
    {
        TTempDir empty;
        WriteSettings(DatabaseSetting(empty));
        auto form = Start();
        QVERIFY(!QApplication::activeModalWidget());
        // Built from the same error text the program uses, so the test follows a change of its
        // wording. The folder already ends in a separator.
        const QString problem = QString::fromStdString(empty.Folder()) + "ACTMONDB.TB could not be opened (" +
                                QString::fromStdString(ErrorText(feFileNotFound)) +
                                "). File > Properties sets its folder.";
        QCOMPARE(Child<QLabel>(*form, "CurrentTime").toolTip(), problem);
        QLabel& statusBar = Child<QLabel>(*form, "Panel1");
        // Wide enough for the whole message, since the status bar shortens what does not fit.
        form->resize(1200, 500);
        QTRY_COMPARE(statusBar.text(), problem);
        // In a narrow window the text ends before the indicator panels, in an ellipsis.
        form->resize(450, 500);
        QTRY_VERIFY(statusBar.text().endsWith(QChar(0x2026)));
        // Adds up where the text starts and how wide it is drawn. The sum must stay left of the
        // first indicator panel.
        QVERIFY(statusBar.contentsRect().left() + statusBar.indent() +
                    statusBar.fontMetrics().horizontalAdvance(statusBar.text()) <
                Child<QLabel>(*form, "PnlStatusMail").x());

        // A real monitor from the factory, since the test monitor neither sets a tool tip nor
        // changes its title on a failed poll.
        TaskMonitor* monitor = CreateMonitor(StandardMonitorType, *form);
        form->AddMonitor(monitor);
        monitor->SetTaskNum(1, StandardMonitorType);
        monitor->show();
        QTRY_VERIFY(monitor->windowTitle().endsWith("No database access!"));
        QCOMPARE(monitor->toolTip(), problem);
        // Switched off, the monitor no longer polls, so the message about the database must go as
        // well.
        monitor->ToggleEnabled();
        QCOMPARE(monitor->toolTip(), QString());

        QString fieldTip;
        // Armed before the command is triggered, because the dialog runs its own event loop and
        // trigger returns only after it is closed.
        WhenModalOpens([&fieldTip](QWidget& dialog) {
            fieldTip = Child<QLineEdit>(dialog, "CfgDBPathField").toolTip();
            dialog.close();
        });
        Child<QAction>(*form, "FilePropertiesItem").trigger();
        QVERIFY2(fieldTip.startsWith("Directory where activity database is located") &&
                     fieldTip.contains("while no monitor is open"),
                 qPrintable(fieldTip));
    }

    void UnreadableIndexClosesTheReaderForGood()
    {
        auto form = Start();
        AddMonitor(*form, 1);
        QVERIFY(!Child<QLabel>(*form, "CurrentTime").text().endsWith('*'));

        // Cuts the file in the middle of its index while the form has it open, so the next tick
        // can no longer read all the entries.
        std::filesystem::resize_file(DatabaseFile(Database), ActivityIndexOffset + 100);
        QTRY_VERIFY(Child<QLabel>(*form, "CurrentTime").text().endsWith('*'));
        QVERIFY(!DatabaseOpen);

        // The file is whole again, but the reader stays closed: after two more ticks, counted
        // through the one monitor, the asterisk is still there.
        WriteEmptyDatabase(DatabaseFile(Database), ActivityFileSize);
        AwaitTicks(Polls, 2);
        QVERIFY(Child<QLabel>(*form, "CurrentTime").text().endsWith('*'));
        QVERIFY(!DatabaseOpen);
    }

    void EveryTickPollsTheMonitorsInTheOrderOfCreation()
    {
        auto form = Start();
        TTestMonitor* first = AddMonitor(*form, 10);
        AddMonitor(*form, 11);
        AddMonitor(*form, 12);
        // Activating the first monitor changes the order of the windows in the client area, which
        // must have no influence on the order of polling.
        Child<QMdiArea>(*form, "MdiArea").setActiveSubWindow(first);
        // Ticks run on this same thread, so none can be half done here, and the first entry after
        // this line begins a full round.
        Polls.clear();
        AwaitTicks(Polls, 3);
        QCOMPARE(Polls[0].Task, 10);
        QCOMPARE(Polls[1].Task, 11);
        QCOMPARE(Polls[2].Task, 12);
        // Monitors can tell a tick from a click of the user by the sender, which is the form
        // itself here.
        for (const TTestMonitor::TPoll& poll : Polls)
            QCOMPARE(poll.Sender, form.get());
    }

    void IndicatorsShowWhatTheMonitorsRaisedInThisTick()
    {
        auto form = Start();
        TTestMonitor* mail = AddMonitor(*form, 1);
        TTestMonitor* fax = AddMonitor(*form, 2);
        TTestMonitor* undialable = AddMonitor(*form, 3);
        QLabel& mailPanel = Child<QLabel>(*form, "PnlStatusMail");
        QLabel& faxPanel = Child<QLabel>(*form, "PnlStatusFax");
        QLabel& undialPanel = Child<QLabel>(*form, "PnlStatusUD");

        // A monitor polled later without the bit must not put out what an earlier one lit.
        WriteIndexEntry(Database, 1, 1, stWaiting | stMailWaiting);
        QTRY_COMPARE(mailPanel.text(), QString("Mail"));
        QCOMPARE(faxPanel.text(), QString());
        QCOMPARE(undialPanel.text(), QString());

        // Two entries change here. Mail stays lit although task 1 has no new change, so a panel
        // follows the last known state and not just fresh changes.
        WriteIndexEntry(Database, 2, 1, stFaxWaiting);
        WriteIndexEntry(Database, 3, 1, stUndialable);
        QTRY_COMPARE(undialPanel.text(), QString("UnDial"));
        QCOMPARE(faxPanel.text(), QString("Fax"));
        QCOMPARE(mailPanel.text(), QString("Mail"));

        // A higher counter with the mail bit gone puts out Mail alone; the fax panel belongs to
        // another task and stays.
        WriteIndexEntry(Database, 1, 2, stWaiting);
        QTRY_COMPARE(mailPanel.text(), QString());
        QCOMPARE(faxPanel.text(), QString("Fax"));

        // A monitor that is switched off adds nothing any more, though its task's entry in the
        // file still has the bit.
        fax->SetEnabled(false);
        undialable->SetEnabled(false);
        QTRY_COMPARE(faxPanel.text(), QString());
        QCOMPARE(undialPanel.text(), QString());

        WriteIndexEntry(Database, 1, 3, stMailWaiting);
        QTRY_COMPARE(mailPanel.text(), QString("Mail"));
        // The same goes for a closed monitor: its last state must not keep the panel lit.
        mail->close();
        QTRY_COMPARE(mailPanel.text(), QString());
    }

    void CommandStatesFollowTheNumberOfMonitors()
    {
        // With a current profile the Save items depend on the monitors alone and can stand in the
        // same list as the others.
        CurrentProfile = "/p/day.mpr";
        auto form = Start();
        const char* withMonitors[] = {"WindowTileItem",    "WindowTileHItem", "WindowCascadeItem", "WindowArrangeItem",
                                      "WindowMiniAllItem", "WindowRestMiniItem", "TaskCloseAllItem", "FileSaveAsItem",
                                      "PopupSaveAsItem",   "FileSaveItem",    "PopupSaveItem"};
        const char* buttonsWithMonitors[] = {"SpButtonTile", "SpButtonCasc", "SpButtonArr", "SpButSaveAs", "SpButSave"};
        // Also checks that Open, Properties, New Task and About stay enabled in both states, so
        // that a newcomer with no monitor can always get on.
        const auto expectEnabled = [&](bool enabled) {
            for (const char* name : withMonitors)
                QVERIFY2(Child<QAction>(*form, name).isEnabled() == enabled, name);
            for (const char* name : buttonsWithMonitors)
                QVERIFY2(Child<QToolButton>(*form, name).isEnabled() == enabled, name);
            for (const char* name : {"FileOpenItem", "FilePropertiesItem", "TaskNewItem", "HelpAboutItem"})
                QVERIFY2(Child<QAction>(*form, name).isEnabled(), name);
            for (const char* name : {"SpButOpen", "SpeedButton1", "SpButProperties", "SpeedButton3", "SpeedButton8"})
                QVERIFY2(Child<QToolButton>(*form, name).isEnabled(), name);
        };
        expectEnabled(false);

        // Creating the first monitor enables them at once.
        WhenModalOpens([](QWidget& dialog) {
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), "7");
            QTest::mouseClick(&Child<QPushButton>(dialog, "OKButton"), Qt::LeftButton);
        });
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(form->Monitors().size(), 1);
        expectEnabled(true);

        // Closing the last one disables them when the program next waits, tick or no tick.
        Child<QTimer>(*form, "Timer1").stop();
        // With the timer stopped, only the idle loop can bring the commands up to date.
        Child<QAction>(*form, "TaskCloseAllItem").trigger();
        LetTheLoopIdle();
        expectEnabled(false);
    }

    void LastMonitorClosedDisablesTheCommandsAtTheNextTick()
    {
        auto form = Start();
        TTestMonitor* monitor = AddMonitor(*form, 4);
        QTRY_VERIFY(Child<QAction>(*form, "WindowTileItem").isEnabled());
        monitor->close();
        QTRY_VERIFY(!Child<QAction>(*form, "WindowTileItem").isEnabled());
    }

    void SaveFollowsTheProfileWhenTheWindowMenuOpens()
    {
        auto form = Start();
        AddMonitor(*form, 4);
        QAction& save = Child<QAction>(*form, "FileSaveItem");
        QTRY_VERIFY(Child<QAction>(*form, "FileSaveAsItem").isEnabled());
        QVERIFY(!save.isEnabled());

        // Set behind the form's back: neither a tick nor the idle loop looks at the profile for
        // the Save items, only the opening of the Window menu does.
        CurrentProfile = "/p/day.mpr";
        LetTheLoopIdle();
        QVERIFY(!save.isEnabled());
        QTest::keyClick(form.get(), Qt::Key_W, Qt::AltModifier);
        QMenu& windowMenu = Child<QMenu>(*form, "WndwMenu");
        QTRY_VERIFY(windowMenu.isVisible());
        QVERIFY(save.isEnabled());
        QVERIFY(Child<QAction>(*form, "PopupSaveItem").isEnabled());
        QVERIFY(Child<QToolButton>(*form, "SpButSave").isEnabled());
        QTest::keyClick(&windowMenu, Qt::Key_Escape);
    }

    void HistoryItemsAreCheckedAndDisabledWhileTheirMonitorIsOpen()
    {
        auto form = Start();
        QAction& inbound = Child<QAction>(*form, "TaskIHisMonItem");
        QAction& outbound = Child<QAction>(*form, "TaskOHisMonItem");
        QVERIFY(inbound.isEnabled() && !inbound.isChecked());

        // Added by hand and not through AddMonitor, because a history monitor gets its special
        // task number and type from SetupTask.
        auto* history = new TTestMonitor(*form, Polls);
        form->AddMonitor(history);
        TTaskCTL settings;
        settings.TaskNum = InboundHistoryTask;
        settings.TaskType = HistoryMonitorType;
        history->SetupTask(settings);
        history->show();
        LetTheLoopIdle();
        QVERIFY(!inbound.isEnabled() && inbound.isChecked());
        // The two directions are independent: the open inbound monitor leaves the outbound item as
        // it was.
        QVERIFY(outbound.isEnabled() && !outbound.isChecked());

        history->close();
        LetTheLoopIdle();
        QVERIFY(inbound.isEnabled() && !inbound.isChecked());
    }

    void NewTaskMonitorFromTheDialog()
    {
        WriteSettings(DatabaseSetting(Database) + "[Options]\nDefaultMT=SimpleTLB\n");
        auto form = Start();
        // The type is taken from DefaultMT when the form starts, and the dialog then offers it,
        // which is why the test only has to type a number.
        QCOMPARE(LastNewMonitorType, SimpleMonitorType);
        QPoint dialogAt;
        WhenModalOpens([&dialogAt](QWidget& dialog) {
            dialogAt = dialog.pos();
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), "7");
            QTest::mouseClick(&Child<QPushButton>(dialog, "OKButton"), Qt::LeftButton);
        });
        QTest::mouseClick(&Child<QToolButton>(*form, "SpeedButton1"), Qt::LeftButton);

        // The dialog opens ten pixels right of and below the form's own corner.
        QCOMPARE(dialogAt, form->pos() + QPoint(10, 10));
        QCOMPARE(form->Monitors().size(), 1);
        TaskMonitor* monitor = form->Monitors().front();
        QCOMPARE(monitor->FetchTaskNum(), 7);
        QCOMPARE(monitor->FetchTaskType(), SimpleMonitorType);
        QVERIFY(monitor->isVisible());
        QCOMPARE(Child<QMdiArea>(*form, "MdiArea").activeSubWindow(), monitor);
    }

    void NewTaskMonitorRefusesATaskAlreadyWatched()
    {
        auto form = Start();
        // A type other than the one the dialog would create, so the refusal must rest on the task
        // number alone.
        AddMonitor(*form, 7, TrafficLightMonitorType);
        QString errorTitle;
        QString errorText;
        bool dialogStayedOpen = false;
        WhenModalOpens([&](QWidget& dialog) {
            // Armed before OK is clicked, because the message box opens and is closed again inside
            // that click. The next line after the click can then see whether the dialog is still
            // open, and Cancel ends it.
            WhenModalOpens(
                [&](QWidget& box) {
                    errorTitle = box.windowTitle();
                    errorText = qobject_cast<QMessageBox*>(&box)->text();
                    QTest::keyClick(&box, Qt::Key_Escape);
                },
                &dialog);
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), "7");
            QTest::mouseClick(&Child<QPushButton>(dialog, "OKButton"), Qt::LeftButton);
            dialogStayedOpen = dialog.isVisible();
            QTest::mouseClick(&Child<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
        });
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);

        QCOMPARE(errorTitle, QString("Error"));
        QCOMPARE(errorText, QString("The specified task is already being monitored!"));
        QVERIFY(dialogStayedOpen);
        QCOMPARE(form->Monitors().size(), 1);
    }

    void ValidateNewTaskLooksAtEveryMonitor()
    {
        auto form = Start();
        // With no monitor open any number is free, zero included.
        QVERIFY(form->ValidateNewTask(0));
        AddMonitor(*form, 3);
        auto* history = new TTestMonitor(*form, Polls);
        form->AddMonitor(history);
        // The history monitors have task numbers of their own and are refused like any other, each
        // direction by itself.
        history->SetTaskNum(InboundHistoryTask, HistoryMonitorType);
        QVERIFY(!form->ValidateNewTask(3));
        QVERIFY(form->ValidateNewTask(4));
        QVERIFY(!form->ValidateNewTask(InboundHistoryTask));
        QVERIFY(form->ValidateNewTask(OutboundHistoryTask));
    }

    void WindowMenuListsTheMonitors()
    {
        auto form = Start();
        TTestMonitor* first = AddMonitor(*form, 1);
        TTestMonitor* second = AddMonitor(*form, 2);
        QMdiArea& area = Child<QMdiArea>(*form, "MdiArea");
        area.setActiveSubWindow(second);
        QMenu& windowMenu = Child<QMenu>(*form, "WndwMenu");

        QTest::keyClick(form.get(), Qt::Key_W, Qt::AltModifier);
        QTRY_VERIFY(windowMenu.isVisible());
        const QList<QAction*> items = windowMenu.actions();
        // Guards the three places counted from the end below: the separator and one item for each
        // monitor.
        QVERIFY(items.size() >= 3);
        QVERIFY(items[items.size() - 3]->isSeparator());
        QCOMPARE(items[items.size() - 2]->text(), QString("&1 [1] test"));
        QCOMPARE(items.back()->text(), QString("&2 [2] test"));
        // Items that choose a window, not switches: no check box.
        QVERIFY(!items[items.size() - 2]->isCheckable());
        QVERIFY(!items.back()->isCheckable());

        // The digit after the ampersand is the item's access key, so pressing 1 chooses the first
        // monitor although the second was active.
        QTest::keyClick(&windowMenu, Qt::Key_1);
        QCOMPARE(area.activeSubWindow(), first);

        // The list is built afresh each time: a closed monitor leaves it.
        second->close();
        QTest::keyClick(form.get(), Qt::Key_W, Qt::AltModifier);
        QTRY_VERIFY(windowMenu.isVisible());
        QCOMPARE(windowMenu.actions().back()->text(), QString("&1 [1] test"));
        QTest::keyClick(&windowMenu, Qt::Key_Escape);
    }

    void EveryShortcutWorksWithTheMenuHidden()
    {
        auto form = Start();
        ClickPopupItem(*form, "PopupHideMItem");
        // Hiding the menu bar must not disable the shortcuts, so the actions have to work without
        // it.
        QVERIFY(form->menuBar()->isHidden());
        bool opened = false;
        WhenModalOpens([&opened](QWidget& dialog) {
            opened = dialog.objectName().isEmpty() && dialog.windowTitle() == "New Task Monitor";
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), "9");
            QTest::mouseClick(&Child<QPushButton>(dialog, "OKButton"), Qt::LeftButton);
        });
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(opened);
        QCOMPARE(form->Monitors().size(), 1);
        QCOMPARE(form->Monitors().front()->FetchTaskNum(), 9);
    }

    void StatusBarShowsTheHintOfTheHighlightedCommand()
    {
        auto form = Start();
        QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
        QMenu& fileMenu = Child<QMenu>(*form, "FileMenu");
        QTRY_VERIFY(fileMenu.isVisible());
        QLabel& statusBar = Child<QLabel>(*form, "Panel1");
        QTRY_COMPARE(statusBar.text(), QString("Load profile"));
        // Past the two Save items, disabled with no monitor open.
        QTest::keyClick(&fileMenu, Qt::Key_Down);
        QTRY_COMPARE(statusBar.text(), QString("Program configuration"));
        QTest::keyClick(&fileMenu, Qt::Key_Escape);
    }

    void PopupMenuHidesAndShowsTheBars()
    {
        auto form = Start();
        QFrame& speedBar = Child<QFrame>(*form, "SpeedBar");
        QLabel& statusBar = Child<QLabel>(*form, "Panel1");
        QAction& hideToolBar = Child<QAction>(*form, "PopupHideTBItem");

        ClickPopupItem(*form, "PopupHideTBItem");
        QVERIFY(speedBar.isHidden());
        // The menu is opened again to look at the check mark as a user would see it, and is closed
        // with Escape so that the next click finds it shut.
        OpenPopup(*form);
        QVERIFY(hideToolBar.isChecked());
        QTest::keyClick(&Child<QMenu>(*form, "MainPopup"), Qt::Key_Escape);

        ClickPopupItem(*form, "PopupHideSBItem");
        QVERIFY(statusBar.isHidden());
        ClickPopupItem(*form, "PopupHideMItem");
        QVERIFY(form->menuBar()->isHidden());
        QVERIFY(Child<QAction>(*form, "PopupHideMItem").isChecked());

        ClickPopupItem(*form, "PopupHideTBItem");
        ClickPopupItem(*form, "PopupHideSBItem");
        ClickPopupItem(*form, "PopupHideMItem");
        QVERIFY(!speedBar.isHidden());
        QVERIFY(!statusBar.isHidden());
        QVERIFY(!form->menuBar()->isHidden());
        OpenPopup(*form);
        QVERIFY(!hideToolBar.isChecked());
        QTest::keyClick(&Child<QMenu>(*form, "MainPopup"), Qt::Key_Escape);
    }

    void HidingTheTitleBarKeepsTheClientArea()
    {
        auto form = Start();
        // geometry leaves out the window frame, so it is the right measure for a client area that
        // must not move when the frame goes or comes back.
        const QRect client = form->geometry();
        ClickPopupItem(*form, "PopupHideBorderItem");
        QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        // Qt hides a window when its flags are changed, so the form has to show itself again.
        QVERIFY(form->isVisible());
        QCOMPARE(form->geometry(), client);
        ClickPopupItem(*form, "PopupHideBorderItem");
        QVERIFY(!form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(form->isVisible());
        QCOMPARE(form->geometry(), client);
    }

    void ClosingSavesTheTitleBarAndMenuFlagsAndTheNextStartUsesThem()
    {
        {
            // The inner block destroys the first form before the second one starts, so the second
            // can know the flags only from the file.
            auto form = Start();
            ClickPopupItem(*form, "PopupHideBorderItem");
            ClickPopupItem(*form, "PopupHideMItem");
            ClickPopupItem(*form, "PopupHideTBItem");
            form->close();
        }
        QCOMPARE(IniValue("Options", "HideBorder"), QString("1"));
        QCOMPARE(IniValue("Options", "HideMenu"), QString("1"));
        // The tool bar is hidden for this run only: closing writes no key for it, and the next
        // start shows it again.
        QCOMPARE(IniValue("Options", "HideToolbar"), QString("(missing)"));

        auto form = Start();
        QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(form->menuBar()->isHidden());
        QVERIFY(!Child<QFrame>(*form, "SpeedBar").isHidden());
    }

    void HiddenTitleBarWithoutAMenuKeyHidesTheMenuToo()
    {
        // HideMenu is left out on purpose: without it the menu follows HideBorder. The keys for
        // the tool bar and the status bar are obeyed when they are there.
        WriteSettings(DatabaseSetting(Database) + "[Options]\nHideBorder=1\nHideToolbar=1\nHideStatusbar=1\n");
        auto form = Start();
        QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(form->menuBar()->isHidden());
        QVERIFY(Child<QFrame>(*form, "SpeedBar").isHidden());
        QVERIFY(Child<QLabel>(*form, "Panel1").isHidden());
    }

    void PlacementIsRestoredAndSavedWhenAsked()
    {
        WriteSettings(DatabaseSetting(Database) +
                      "[Options]\nRestoreWinPos=1\nRestoreWinSize=1\n[Data]\nWinPosX=100\nWinPosY=120\nWinPosW=640\nWinPosH=480\n");
        // Built directly, since Start would resize the form, and never shown, so no window manager
        // can move it. Closing saves the place all the same.
        auto form = std::make_unique<TMainForm>();
        QCOMPARE(form->pos(), QPoint(100, 120));
        QCOMPARE(form->size(), QSize(640, 480));
        form->move(150, 160);
        form->resize(700, 500);
        form->close();
        QCOMPARE(IniValue("Data", "WinPosX"), QString("150"));
        QCOMPARE(IniValue("Data", "WinPosY"), QString("160"));
        QCOMPARE(IniValue("Data", "WinPosW"), QString("700"));
        QCOMPARE(IniValue("Data", "WinPosH"), QString("500"));
    }

    void PlaceBeyondTheScreenIsMovedBackOnFirstShow()
    {
        WriteSettings(DatabaseSetting(Database) +
                      "[Options]\nRestoreWinPos=1\nRestoreWinSize=1\n[Data]\nWinPosX=3000\nWinPosY=2000\nWinPosW=400\nWinPosH=300\n");
        auto form = std::make_unique<TMainForm>();
        // The place is corrected at the first show, when the form is on a screen and its frame can
        // be measured. The window manager may need a moment, hence the wait.
        form->show();
        const QRect room = form->screen()->availableGeometry();
        QTRY_VERIFY(room.contains(form->frameGeometry()));
        // A size that fits is kept; only the place is corrected.
        QCOMPARE(form->size(), QSize(400, 300));
    }

    void SizeFromTheFileIsFittedToTheScreen()
    {
        WriteSettings(DatabaseSetting(Database) +
                      "[Options]\nRestoreWinPos=1\nRestoreWinSize=1\n[Data]\nWinPosX=0\nWinPosY=0\nWinPosW=32767\nWinPosH=32767\n");
        auto form = std::make_unique<TMainForm>();
        form->show();
        const QRect room = form->screen()->availableGeometry();
        // True only if the form exceeds the room in neither direction. In a room of 800 by 600, a
        // form of 800 by 580 leaves 800 by 600, but one of 900 by 580 gives 900 by 600 and fails.
        QVERIFY(room.size().expandedTo(form->size()) == room.size());
        QTRY_VERIFY(room.contains(form->frameGeometry()));
    }

    void PlacementIsLeftAloneUnlessAsked()
    {
        WriteSettings(DatabaseSetting(Database) + "[Data]\nWinPosX=100\nWinPosY=120\nWinPosW=640\nWinPosH=480\n");
        auto form = std::make_unique<TMainForm>();
        // The place the form has by itself: the numbers in the file are ignored without
        // RestoreWinPos.
        QCOMPARE(form->pos(), QPoint(194, 579));
        form->move(150, 160);
        form->close();
        // Without the option the new place is not saved either, so the old value in the file
        // survives the move.
        QCOMPARE(IniValue("Data", "WinPosX"), QString("100"));
    }

    void RefusedSettingsWriteIsReported()
    {
        std::filesystem::remove(IniFileName());
        // A folder in the place of the file makes the write fail whatever rights the user has, and
        // leaves the form to start with its defaults.
        std::filesystem::create_directory(IniFileName());
        auto form = Start();
        QString errorTitle;
        QString errorText;
        // The message appears while the form closes, so the handler must be ready before close is
        // called.
        WhenModalOpens([&](QWidget& box) {
            errorTitle = box.windowTitle();
            errorText = qobject_cast<QMessageBox*>(&box)->text();
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        form->close();
        QCOMPARE(errorTitle, QString("Error"));
        QCOMPARE(errorText, QString::fromStdString("Unable to write to " + IniFileName().string()));
    }

    void ExitClosesTheReaderAndTheWindow()
    {
        auto form = Start();
        QVERIFY(DatabaseOpen);
        Child<QAction>(*form, "FileExitItem").trigger();
        // The reader is closed as part of the exit, not by the destructor, since the form still
        // exists here.
        QVERIFY(!DatabaseOpen);
        QVERIFY(!form->isVisible());
    }

    void StretchFillsTheClientArea()
    {
        auto form = Start();
        TTestMonitor* monitor = AddMonitor(*form, 1);
        monitor->setGeometry(50, 40, 200, 120);
        const QWidget* client = Child<QMdiArea>(*form, "MdiArea").viewport();

        // Only the left edge and the width change; the top of 40 and the height of 120 stay until
        // the vertical stretch.
        form->StretchHorizontally(*monitor);
        QCOMPARE(monitor->geometry(), QRect(0, 40, client->width(), 120));
        form->StretchVertically(*monitor);
        QCOMPARE(monitor->geometry(), QRect(0, 0, client->width(), client->height()));

        // Without the status bar the client area, and the stretched monitor, reach the bottom.
        const int withStatusBar = client->height();
        ClickPopupItem(*form, "PopupHideSBItem");
        QVERIFY(client->height() > withStatusBar);
        form->StretchVertically(*monitor);
        QCOMPARE(monitor->geometry(), QRect(0, 0, client->width(), client->height()));
    }

    void MinimizeAllAndRestoreLeaveTrafficLightsAlone()
    {
        auto form = Start();
        TTestMonitor* standard = AddMonitor(*form, 1, StandardMonitorType);
        TTestMonitor* simple = AddMonitor(*form, 2, SimpleMonitorType);
        TTestMonitor* light = AddMonitor(*form, 3, TrafficLightMonitorType);

        Child<QAction>(*form, "WindowMiniAllItem").trigger();
        QVERIFY(standard->isMinimized());
        QVERIFY(simple->isMinimized());
        QVERIFY(!light->isMinimized());

        // Minimized by the user and not by the command, so restoring must leave it minimized, just
        // as minimizing all left it open.
        light->showMinimized();
        Child<QAction>(*form, "WindowRestMiniItem").trigger();
        QVERIFY(!standard->isMinimized() && !standard->isMaximized());
        QVERIFY(!simple->isMinimized());
        QVERIFY(light->isMinimized());
    }

    void TileVerticallyAndHorizontally()
    {
        auto form = Start();
        // A braced list is evaluated from left to right, so the monitors are created in the order
        // 1, 2, 3, on which the places below depend.
        const std::vector<TTestMonitor*> monitors{AddMonitor(*form, 1), AddMonitor(*form, 2), AddMonitor(*form, 3)};
        const QSize client = Child<QMdiArea>(*form, "MdiArea").viewport()->size();
        const int third = client.width() / 3;

        QTest::mouseClick(&Child<QToolButton>(*form, "SpButtonTile"), Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            // Multiplied before it is divided, so the rounding does not add up. With a width of
            // 800 the left edges are 0, 266 and 533 and the widths 266, 267 and 267, which is why
            // a width may differ from the third by one.
            QCOMPARE(monitors[i]->x(), client.width() * i / 3);
            QCOMPARE(monitors[i]->y(), 0);
            QCOMPARE(monitors[i]->height(), client.height());
            QVERIFY(std::abs(monitors[i]->width() - third) <= 1);
        }
        std::vector<QRect> vertical;
        for (const TTestMonitor* monitor : monitors)
            vertical.push_back(monitor->geometry());

        Child<QAction>(*form, "WindowTileHItem").trigger();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(monitors[i]->geometry().topLeft(), QPoint(0, client.height() * i / 3));
            QCOMPARE(monitors[i]->width(), client.width());
        }

        // Going back from the horizontal layout must give the very same rectangles, so tiling may
        // not depend on the sizes the monitors had before.
        Child<QAction>(*form, "WindowTileItem").trigger();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(monitors[i]->geometry(), vertical[i]);
    }

    // Real monitors: the Standard and Traffic-light windows keep their fixed sizes.
    void TileVerticallyKeepsFixedSizesApartAndScrollsToThem()
    {
        auto form = Start();
        // Narrow enough that the three windows cannot all fit side by side.
        form->resize(560, 500);
        std::vector<TaskMonitor*> monitors;
        for (const std::int16_t type : {StandardMonitorType, SimpleMonitorType, TrafficLightMonitorType}) {
            TaskMonitor* monitor = CreateMonitor(type, *form);
            form->AddMonitor(monitor);
            monitor->SetTaskNum(static_cast<std::int16_t>(type + 1), type);
            monitor->show();
            monitors.push_back(monitor);
        }
        // The client area places newly shown windows once the program waits.
        LetTheLoopIdle();
        const QSize fixed = monitors[0]->size();
        Child<QAction>(*form, "WindowTileItem").trigger();
        QCOMPARE(monitors[0]->size(), fixed);
        for (std::size_t i = 1; i < monitors.size(); ++i) {
            // The right edge of a QRect is its last pixel, so the next window starts one further:
            // no gap and no overlap.
            QCOMPARE(monitors[i]->x(), monitors[i - 1]->geometry().right() + 1);
            QCOMPARE(monitors[i]->y(), 0);
        }
        // The last one lies past the client area's right edge: a scroll bar reaches it.
        QMdiArea& area = Child<QMdiArea>(*form, "MdiArea");
        QVERIFY(monitors.back()->geometry().right() >= area.viewport()->width());
        QTRY_VERIFY(area.horizontalScrollBar()->isVisible());
    }

    void TilingLeavesMinimizedMonitorsAlongTheBottom()
    {
        auto form = Start();
        TTestMonitor* left = AddMonitor(*form, 1);
        TTestMonitor* minimized = AddMonitor(*form, 2);
        TTestMonitor* right = AddMonitor(*form, 3);
        minimized->showMinimized();
        const QSize client = Child<QMdiArea>(*form, "MdiArea").viewport()->size();

        Child<QAction>(*form, "WindowTileItem").trigger();
        QVERIFY(minimized->isMinimized());
        // The minimized monitor takes no column, so the two others share the width by halves, and
        // their height ends where its title begins.
        QCOMPARE(left->geometry(), QRect(0, 0, client.width() / 2, minimized->y()));
        QCOMPARE(right->x(), client.width() / 2);
        QVERIFY(left->geometry().bottom() < minimized->y());
    }

    void ArrangeLinesUpTheMinimizedMonitors()
    {
        auto form = Start();
        TTestMonitor* first = AddMonitor(*form, 1);
        TTestMonitor* normal = AddMonitor(*form, 2);
        TTestMonitor* second = AddMonitor(*form, 3);
        first->showMinimized();
        second->showMinimized();
        // An open monitor at an odd place, to show that arranging moves the minimized ones only.
        normal->move(30, 30);
        first->move(100, 100);
        second->move(400, 50);
        const QSize client = Child<QMdiArea>(*form, "MdiArea").viewport()->size();

        QTest::mouseClick(&Child<QToolButton>(*form, "SpButtonArr"), Qt::LeftButton);
        QCOMPARE(first->pos(), QPoint(0, client.height() - first->height()));
        // The second stands directly right of the first, both on the bottom edge, wherever they
        // were before.
        QCOMPARE(second->pos(), QPoint(first->width(), client.height() - second->height()));
        QCOMPARE(normal->pos(), QPoint(30, 30));
    }

    void CascadeLeavesMinimizedMonitorsMinimized()
    {
        auto form = Start();
        TTestMonitor* first = AddMonitor(*form, 1);
        TTestMonitor* minimized = AddMonitor(*form, 2);
        TTestMonitor* last = AddMonitor(*form, 3);
        // Both start at the same point, so different places afterwards can only come from the
        // cascade.
        first->move(300, 300);
        last->move(300, 300);
        minimized->showMinimized();
        Child<QAction>(*form, "WindowCascadeItem").trigger();
        QVERIFY(minimized->isMinimized());
        QVERIFY(first->pos() != last->pos());
    }

    void CloseAllClosesEveryMonitor()
    {
        auto form = Start();
        const QList<QPointer<TTestMonitor>> monitors{AddMonitor(*form, 1), AddMonitor(*form, 2, TrafficLightMonitorType),
                                                     AddMonitor(*form, 3)};
        Child<QAction>(*form, "TaskCloseAllItem").trigger();
        // The list is empty at once, while the windows themselves may be deleted later by the
        // event loop. QPointer turns null at that moment, hence the wait for each one.
        QVERIFY(form->Monitors().isEmpty());
        for (const QPointer<TTestMonitor>& monitor : monitors)
            QTRY_VERIFY(monitor.isNull());
    }
};

int main(int argc, char* argv[])
{
    // Owns the poll log and the temporary database folder, so both last until RunWithIniFolder has
    // returned.
    TMainFormTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "MainFormTest.moc"
