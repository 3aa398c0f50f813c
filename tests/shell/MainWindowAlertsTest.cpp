// The tray icon of the real main window over real monitors of a real database, and the
// window's hiding to the tray.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "activity/ActivityLayout.h"
#include "common/MonitorTypes.h"
#include "monitors/MonitorFactory.h"
#include "monitors/TaskMonitor.h"
#include "shell/MainForm.h"
#include "shell/TrayIcon.h"
#include "support/DatabaseFile.h"
#include "support/MonitorTestBed.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace {

const QString Title = QStringLiteral("Tollbrook Activity Monitor");

// Returns the form's own icon by reference, so it must not be used after the form is gone.
TTrayIcon& Tray(const TMainForm& form)
{
    return Child<TTrayIcon>(form, "TrayIcon");
}

// Triggers the action straight from the context menu without opening the menu, so no popup loop
// has to be left first.
void ChooseFromTray(const TMainForm& form, const char* item)
{
    Child<QAction>(*Tray(form).contextMenu(), item).trigger();
}

// A sound record of a task that is active and in an EMSI session. The tests write it as it is, or
// damage a copy to get a record that stops the monitor.
TActivityRecord InSession()
{
    TActivityRecord record = TaskRecord(stActive | stSession);
    record.SetSessionFlags(sessEMSI);
    record.SetSessionStart(1000);
    return record;
}

} // namespace

class TMainWindowAlertsTest : public QObject {
    Q_OBJECT

private:
    TTempDir Database;

    // The form reads its settings as it starts, so a test that needs other settings calls
    // WriteSettings before this.
    std::unique_ptr<TMainForm> Start()
    {
        auto form = std::make_unique<TMainForm>();
        form->resize(900, 600);
        form->show();
        return form;
    }

    // What Task > New does once the dialog is answered.
    static TaskMonitor& AddMonitor(TMainForm& form, std::int16_t task, std::int16_t type)
    {
        // The form gets the monitor before the task number is set, and the monitor is shown last,
        // so it is already known to the form when it first appears.
        TaskMonitor* monitor = CreateMonitor(type, form);
        form.AddMonitor(monitor);
        monitor->SetTaskNum(task, type);
        monitor->show();
        return *monitor;
    }

    // The status flags travel beside the record. Leaving them out writes 0, which is how a test
    // clears the indicators again.
    void Write(std::uint16_t task, const TActivityRecord& record, std::uint32_t status = 0) const
    {
        WriteTask(Database.Path() / "ACTMONDB.TB", task, record, status);
    }

    void WriteSettings(const std::string& alerts) const
    {
        ::WriteSettings("[Directories]\nDatabase=" + Database.Folder() + "\n[Alerts]\n" + alerts);
    }

private slots:
    void init()
    {
        // One Database folder serves all the tests, so the file is written afresh before each one
        // and no record is carried over.
        WriteEmptyDatabase(Database.Path() / "ACTMONDB.TB", ActivityFileSize);
        WriteSettings("");
    }

    // Walks one window through green, yellow, red and back to green. After each write the first
    // comparison is a QTRY one, which keeps the event loop running until the monitors have read
    // the file. The QCOMPARE after it then looks at the state already reached.
    void colourAndToolTipFollowTheMonitors()
    {
        auto form = Start();
        TTrayIcon& tray = Tray(*form);
        QVERIFY(tray.isVisible());
        AddMonitor(*form, 1, StandardMonitorType);
        AddMonitor(*form, 2, SimpleMonitorType);
        TaskMonitor& light = AddMonitor(*form, 3, TrafficLightMonitorType);
        QTRY_COMPARE(tray.toolTip(), Title);
        QCOMPARE(tray.Colour(), TTrayColour::Green);

        Write(2, InSession());
        Write(3, InSession());
        QTRY_COMPARE(tray.toolTip(), Title + "\nTasks in session: 2, 3");
        QCOMPARE(tray.Colour(), TTrayColour::Green);

        // Only task 1 carries the two flags, yet they colour the whole icon. Their line stands
        // above the sessions, which stay listed.
        Write(1, TaskRecord(stActive | stWaiting), stMailWaiting | stFaxWaiting);
        QTRY_COMPARE(tray.Colour(), TTrayColour::Yellow);
        QCOMPARE(tray.toolTip(), Title + "\nIndicators: Mail, Fax\nTasks in session: 2, 3");

        TActivityRecord broken = InSession();
        // The changed fingerprint makes the record unusable. Task 3 therefore leaves the session
        // list and appears among the stopped tasks, and red outranks the yellow of Mail and Fax.
        broken.SetFingerprint(0x1234);
        Write(3, broken);
        QTRY_COMPARE(tray.Colour(), TTrayColour::Red);
        QCOMPARE(tray.toolTip(),
                 Title + "\nTasks stopped by an error: 3\nIndicators: Mail, Fax\nTasks in session: 2");

        // Switched on again over a sound record, the monitor counts as running.
        Write(3, TaskRecord(stActive | stWaiting));
        light.ToggleEnabled();
        // The undialable flag gives red by itself: no task is listed as stopped any more, and the
        // icon still does not fall back to yellow.
        Write(1, TaskRecord(stActive | stWaiting), stUndialable);
        QTRY_COMPARE(tray.toolTip(), Title + "\nIndicators: UnDial\nTasks in session: 2");
        QCOMPARE(tray.Colour(), TTrayColour::Red);

        Write(1, TaskRecord(stActive | stWaiting));
        Write(2, TaskRecord(stActive | stWaiting));
        QTRY_COMPARE(tray.Colour(), TTrayColour::Green);
        QCOMPARE(tray.toolTip(), Title);
    }

    void closedDatabaseTurnsTheIconRed()
    {
        // init has just written the file, so it is removed before the form starts and tries to
        // open it.
        std::filesystem::remove(Database.Path() / "ACTMONDB.TB");
        auto form = Start();
        QTRY_COMPARE(Tray(*form).Colour(), TTrayColour::Red);
        QCOMPARE(Tray(*form).toolTip(), Title + "\nNo database access!");
    }

    void closeHidesToTheTrayAndShowBringsTheWindowBack()
    {
        WriteSettings("CloseToTray=1\n");
        auto form = Start();
        // Kept to show that hiding writes nothing to the settings file.
        const std::string before = ReadText(IniFileName());
        form->close();
        QVERIFY(!form->isVisible());
        // The closing settings wait for the real close.
        QCOMPARE(ReadText(IniFileName()), before);

        ChooseFromTray(*form, "TrayShowItem");
        QVERIFY(form->isVisible());
        form->close();
        QVERIFY(!form->isVisible());
        // Stands in for a click on the icon, which must bring the window back just as the menu
        // item does.
        emit Tray(*form).activated(QSystemTrayIcon::Trigger);
        QVERIFY(form->isVisible());

        // The window is visible here and CloseToTray is on, but Exit must still end it, close the
        // database and write the settings. HideMenu was not among the settings passed in above, so
        // finding it shows that they were written.
        ChooseFromTray(*form, "TrayExitItem");
        QVERIFY(!form->isVisible());
        QVERIFY(!DatabaseOpen);
        QVERIFY(ReadText(IniFileName()).find("HideMenu=0") != std::string::npos);
    }

    void withoutTheTrayIconCloseEnds()
    {
        // With no icon there would be nothing to bring a hidden window back, so TrayIcon=0
        // overrides CloseToTray=1 and the close is a real one. The changed settings file proves
        // it.
        WriteSettings("TrayIcon=0\nCloseToTray=1\n");
        auto form = Start();
        QVERIFY(!Tray(*form).isVisible());
        const std::string before = ReadText(IniFileName());
        form->close();
        QVERIFY(!form->isVisible());
        QVERIFY(ReadText(IniFileName()) != before);
    }

    void newMonitorFromTheTrayShowsTheWindowFirst()
    {
        WriteSettings("CloseToTray=1\n");
        auto form = Start();
        form->close();
        bool shownUnderTheDialog = false;
        // Set up before the command is triggered, because the dialog holds up the trigger call
        // until it is answered. Visibility has to be noted in here, while the dialog is open.
        WhenModalOpens([&form, &shownUnderTheDialog](QWidget& dialog) {
            shownUnderTheDialog = form->isVisible();
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), "9");
            QTest::mouseClick(&Child<QPushButton>(dialog, "OKButton"), Qt::LeftButton);
        });
        ChooseFromTray(*form, "TrayNewItem");
        QVERIFY(shownUnderTheDialog);
        QCOMPARE(form->Monitors().size(), 1);
        QCOMPARE(form->Monitors().front()->FetchTaskNum(), std::int16_t{9});
    }

    void exitFromTheTrayEndsTheProgramWithTheWindowHidden()
    {
        WriteSettings("CloseToTray=1\n");
        auto form = Start();
        form->close();
        // Runs once exec has started the event loop. An exit asked for before that would have no
        // loop to end.
        QTimer::singleShot(0, form.get(), [&form] { ChooseFromTray(*form, "TrayExitItem"); });
        // Ends the wait should the program go on without a window.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        // 0 comes from the Exit command; the guard would give 1 after five seconds.
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!DatabaseOpen);
    }
};

int main(int argc, char* argv[])
{
    TMainWindowAlertsTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "MainWindowAlertsTest.moc"
