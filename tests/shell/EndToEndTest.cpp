/*
 * Drives the main window through its menus and dialogs while other processes, or the test itself,
 * change the files behind it, then checks what the monitor windows show. Before each test, init
 * writes an empty database and an INI file that names its folder, so the window must be started
 * after that. NewMonitor goes through the modal dialog and hands back the window it created.
 * Changes on disk reach a monitor through later turns of the event loop, so the first check after
 * a change is a QTRY macro that runs the loop until it holds; plain comparisons after it read what
 * has already arrived.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "activity/ActivityLayout.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "monitors/TaskMonitor.h"
#include "shell/MainForm.h"
#include "support/HistoryFileWriter.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace {


// Drops the first word of each list line and keeps the rest, inner blanks included: an item "x
// Packing mail" gives "Packing mail". The expected lists in the tests therefore hold the message
// texts without that leading column.
QStringList Messages(const TaskMonitor& monitor)
{
    QStringList texts;
    const auto& list = Child<QListWidget>(monitor, "MonMsgs");
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text().section(' ', 1);
    return texts;
}

} // namespace

// The real main window polling a real database that the real tbpost changes.
class TEndToEndTest : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run, as main makes a single test object. init writes the
    // database and the INI file anew for each test, but other files put here stay until the end.
    TTempDir Database;

    // The form is owned by the calling test. The monitors are reached through it by reference, so
    // it has to stay alive for as long as they are used.
    std::unique_ptr<TMainForm> Start()
    {
        auto form = std::make_unique<TMainForm>();
        form->resize(900, 700);
        form->show();
        return form;
    }

    // Task > New as a user does it: the task number typed, the type's radio item clicked, Return.
    static TaskMonitor& NewMonitor(TMainForm& form, const char* task, int type = 0)
    {
        const auto before = form.Monitors().size();
        // Registered before the menu item is triggered: the trigger returns only when the modal
        // dialog has been closed, so whatever answers the dialog must already be waiting. The same
        // order holds for each dialog in these tests.
        WhenModalOpens([task, type](QWidget& dialog) {
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), task);
            // The type is a position among the group's radio buttons, and at() needs it to be in
            // range. The tests pass 0, 1 and 2, the same numbers FetchTaskType later returns.
            QRadioButton* item = Child<QGroupBox>(dialog, "grpTaskType").findChildren<QRadioButton*>().at(type);
            // A radio button reacts only on its indicator and text, so the middle of a wide one
            // may miss. The click goes near the left edge at half height, at (5, 10) for an item
            // 20 pixels high.
            QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(5, item->height() / 2));
            QTest::keyClick(&Child<QLineEdit>(dialog, "EdtTaskNum"), Qt::Key_Return);
        });
        Child<QAction>(form, "TaskNewItem").trigger();
        // Without this check a refused task number would hand back the monitor made before it, or
        // call back() on an empty list. The exception ends the test at the real cause.
        if (form.Monitors().size() != before + 1)
            throw std::runtime_error("no monitor was created");
        return *form.Monitors().back();
    }

    static TaskMonitor& NewStandardMonitor(TMainForm& form, const char* task) { return NewMonitor(form, task); }

    // Puts the database folder before the given arguments and posts as task 7, which is fixed in
    // the environment; {"STOP"} becomes the folder followed by STOP. A test that expects to see
    // the change must therefore watch task 7. The exit code is returned for the caller to check,
    // and 0 means success.
    int Tbpost(const std::vector<std::string>& args) const
    {
        std::vector<std::string> full{Database.Folder()};
        full.insert(full.end(), args.begin(), args.end());
        return RunProcess(TBPOST_PATH, full, {"TASK=7", "LANG=C.UTF-8"}).ExitCode;
    }

private slots:
    // Qt Test calls this before each test function. Truncating the INI file removes whatever an
    // earlier test wrote there.
    void init()
    {
        ResetProgramState();
        WriteEmptyDatabase(Database.Path() / "ACTMONDB.TB", ActivityFileSize);
        std::ofstream(IniFolder / "TBVELMO.INI", std::ios::trunc)
            << "[Directories]\nDatabase=" << Database.Folder() << "\n[Options]\nDefaultMT=Standard\n";
    }

    void StandardMonitorFollowsTbpost()
    {
        auto form = Start();
        TaskMonitor& monitor = NewStandardMonitor(*form, "7");
        QCOMPARE(monitor.windowTitle(), QString("[7  ] * Monitoring started"));
        QCOMPARE(monitor.FetchTaskType(), std::int16_t{0});

        // Underscores in the arguments arrive as blanks: "Packer_2.1" is shown as "Packer 2.1" in
        // the title, the log and the label.
        QCOMPARE(Tbpost({"START", "Packer_2.1", "Packing_mail"}), 0);
        QTRY_COMPARE(monitor.windowTitle(), QString("[7  ] * Packer 2.1"));
        QTRY_COMPARE(Messages(monitor), (QStringList{"Monitoring started", ">>> Packer 2.1", "Packing mail"}));
        QCOMPARE(Child<QLabel>(monitor, "ActBrief").text(), QString("Packer 2.1"));

        QCOMPARE(Tbpost({"STOP"}), 0);
        QTRY_COMPARE(monitor.windowTitle(), QString("[7  ] * Inactive"));
        // The first three messages were compared above, so mid(3) leaves just what STOP added. The
        // log is read without waiting, which relies on it being filled by the time the title
        // changes.
        QCOMPARE(Messages(monitor).mid(3), (QStringList{"<<< Packer 2.1", "Inactive"}));
    }

    // Puts one monitor of each type on a different task and posts to task 7 alone, so that a
    // change must show in its own monitor and not in that of task 5.
    void EveryTaskMonitorTypeFollowsTbpost()
    {
        auto form = Start();
        TaskMonitor& standard = NewMonitor(*form, "5", 0);
        TaskMonitor& simple = NewMonitor(*form, "7", 1);
        TaskMonitor& light = NewMonitor(*form, "9", 2);
        QCOMPARE(simple.FetchTaskType(), std::int16_t{1});
        QCOMPARE(light.FetchTaskType(), std::int16_t{2});
        QCOMPARE(light.windowTitle(), QString("[9  ]"));

        QCOMPARE(Tbpost({"START", "Packer", "Packing_mail"}), 0);
        // Waiting here also gives the other monitors time for a poll, on which the check of task 5
        // below depends.
        QTRY_COMPARE(simple.windowTitle(), QString("[7  ] * Packer"));
        QCOMPARE(Messages(simple).mid(1), (QStringList{">>> Packer", "Packing mail"}));
        // Task 5 never ran: its first poll shows the slot as inactive and logs nothing.
        QCOMPARE(standard.windowTitle(), QString("[5  ] * Inactive"));
        QCOMPARE(Messages(standard), QStringList{"Monitoring started"});
    }

    // The two window commands skip the traffic light in both directions: the first must not
    // minimize it, and the second must not restore it once it has been minimized by hand.
    void MinimizeAllAndRestoreLeaveTheTrafficLightAlone()
    {
        auto form = Start();
        TaskMonitor& standard = NewMonitor(*form, "1", 0);
        TaskMonitor& simple = NewMonitor(*form, "2", 1);
        TaskMonitor& light = NewMonitor(*form, "3", 2);
        Child<QAction>(*form, "WindowMiniAllItem").trigger();
        QVERIFY(standard.isMinimized());
        QVERIFY(simple.isMinimized());
        QVERIFY(!light.isMinimized());

        // Minimize All has left this window open, so it is minimized directly. Otherwise the last
        // check could not tell a skipped window from a restored one.
        light.showMinimized();
        Child<QAction>(*form, "WindowRestMiniItem").trigger();
        QVERIFY(!standard.isMinimized());
        QVERIFY(!simple.isMinimized());
        QVERIFY(light.isMinimized());
    }

    // Task 4 is already watched by a monitor of type 2, and the second request leaves the radio
    // items untouched. The message box opens inside the click on OK, so its handler is set up
    // within the dialog's handler before that click, with the dialog passed along as the window
    // already open.
    void TaskWatchedByAnotherTypeIsRefused()
    {
        auto form = Start();
        NewMonitor(*form, "4", 2);
        QString error;
        WhenModalOpens([&error](QWidget& dialog) {
            WhenModalOpens(
                [&error](QWidget& box) {
                    error = qobject_cast<QMessageBox*>(&box)->text();
                    QTest::keyClick(&box, Qt::Key_Escape);
                },
                &dialog);
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), "4");
            QTest::mouseClick(&Child<QPushButton>(dialog, "OKButton"), Qt::LeftButton);
            // The refusal leaves the dialog open. It has to be cancelled, or the trigger below
            // would not return.
            QTest::mouseClick(&Child<QPushButton>(dialog, "CancelButton"), Qt::LeftButton);
        });
        Child<QAction>(*form, "TaskNewItem").trigger();
        QCOMPARE(error, QString("The specified task is already being monitored!"));
        QCOMPARE(form->Monitors().size(), 1);
    }

    // Replaces the file dialog with a function that records the request and answers with a fixed
    // path, so no dialog appears and what the menu item asked for can be checked field by field.
    void HistoryMonitorFromTheTaskMenu()
    {
        WriteHistoryFile(Database.Path() / "INBOUND.HIS", {}, {THistoryEntry{}, THistoryEntry{}});
        // In the one [Directories] section: a second one of the name would not be read.
        std::ofstream(IniFolder / "TBVELMO.INI", std::ios::trunc)
            << "[Directories]\nDatabase=" << Database.Folder() << "\nHistory=" << Database.Folder() << "\n";
        auto form = Start();
        TFileDialogRequest asked;
        const QString chosen = QString::fromStdString((Database.Path() / "INBOUND.HIS").string());
        form->SetFileDialog([&asked, &chosen](QWidget*, const TFileDialogRequest& request) {
            asked = request;
            return chosen;
        });
        QAction& inbound = Child<QAction>(*form, "TaskIHisMonItem");
        inbound.trigger();

        QCOMPARE(asked.Title, QString("Open mail history"));
        QCOMPARE(asked.FileName, QString("INBOUND.HIS"));
        QCOMPARE(asked.Folder, QString::fromStdString(Database.Folder()));
        QVERIFY(asked.Filter.contains("INB*.HIS"));
        QVERIFY(!asked.MustBeWritable);
        QCOMPARE(form->Monitors().size(), 1);
        TaskMonitor& monitor = *form->Monitors().front();
        QCOMPARE(monitor.FetchTaskNum(), InboundHistoryTask);
        QCOMPARE(monitor.FetchTaskType(), HistoryMonitorType);
        // The two entries written above become two rows, but only after the file has been read,
        // hence the wait.
        QTRY_COMPARE(Child<QTableWidget>(monitor, "SGrid").rowCount(), 2);
        QCOMPARE(monitor.windowTitle(), "[Inbound] Mail History * " + chosen);
        LetTheLoopIdle();
        // While its monitor is open the inbound item is checked and disabled, and the outbound
        // item stays available. Closing the window must undo both, so the item follows the monitor
        // and not the click.
        QVERIFY(inbound.isChecked() && !inbound.isEnabled());
        QVERIFY(Child<QAction>(*form, "TaskOHisMonItem").isEnabled());

        monitor.close();
        QTRY_VERIFY(inbound.isEnabled() && !inbound.isChecked());
    }

    void StandardMonitorFollowsTbsim()
    {
        auto form = Start();
        TaskMonitor& monitor = NewStandardMonitor(*form, "7");
        // tbsim writes over the database in place, so the reader that has it open goes on.
        const pid_t sim = StartTogether(1, TBSIM_PATH,
                                        {"--folder", Database.Folder(), "--create", "--overwrite", "--tasks", "7",
                                         "--seed", "11", "--steps", "16", "--rate", "8"},
                                        {})
                              .front();
        // The monitor announces the simulated mailer's program and follows its states as they come.
        QTRY_VERIFY(Messages(monitor).contains(">>> TBSIM 1.0"));
        // Only a lower bound, because how many states the monitor sees depends on how its polls
        // fall between the simulator's steps.
        QTRY_VERIFY(Messages(monitor).size() >= 5);
        QCOMPARE(WaitProcess(sim), 0);
        // The text after the task number depends on the state the simulator ended in, so just the
        // fixed start is compared.
        QVERIFY(monitor.windowTitle().startsWith("[7  ] * "));
        QVERIFY(monitor.FetchEnabled());
    }

    // Shortens the file in place while the monitor has it open, so the reader meets the missing
    // part in the file it is already using. The monitor must then report the loss and switch
    // itself off, where the simulator test above leaves it enabled.
    void DatabaseCutShortStopsTheMonitor()
    {
        auto form = Start();
        TaskMonitor& monitor = NewStandardMonitor(*form, "7");
        std::filesystem::resize_file(Database.Path() / "ACTMONDB.TB", 2000);
        QTRY_COMPARE(monitor.windowTitle(), QString("[7  ] * No database access!"));
        // The clock is set before the index is read, so the asterisk comes one tick later.
        QTRY_VERIFY(Child<QLabel>(*form, "CurrentTime").text().endsWith('*'));
        QVERIFY(!monitor.FetchEnabled());
        QCOMPARE(Messages(monitor).last(), QString("No database access!"));
    }
};

// The test object is built before any QApplication is created here, so its members must not be
// widgets.
int main(int argc, char* argv[])
{
    TEndToEndTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "EndToEndTest.moc"
