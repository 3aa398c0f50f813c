/*
 * Drives the profile commands of a real main window, from the menu, the tool buttons and the
 * keyboard, and checks the monitors, the program state and the profile file afterwards. The file
 * dialog is replaced by a function that records each request and answers with Chosen, so a test
 * sets Chosen before it gives the command. Settings and profiles are read when the window starts
 * or a profile is opened, so they have to be written before that. Program state such as
 * CurrentProfile is global and outlives the window, which is why init resets it for each test.
 */
#include "shell/MainForm.h"

#include <QAction>
#include <QScreen>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "activity/ActivityLayout.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "monitors/MonitorFactory.h"
#include "monitors/TaskMonitor.h"
#include "shell/IniFile.h"
#include "shell/ProgramSettings.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxWatch.h"
#include "support/TaskSettings.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

// Qt Test picks up this overload by the argument's type and uses it to print both sides of a
// failed QCOMPARE. It frees the result with delete[], so the text must come from qstrdup.
char* toString(const TTaskCTL& s)
{
    std::ostringstream text;
    PrintTo(s, &text);
    return qstrdup(text.str().c_str());
}

namespace {



// Indexing the map creates the entry that FetchTaskCTL then fills. Two monitors of one task would
// share an entry, so the size of the map also tells whether the task numbers differ.
std::map<std::int16_t, TTaskCTL> MonitorSettingsOf(const TMainForm& form)
{
    std::map<std::int16_t, TTaskCTL> settings;
    for (const TaskMonitor* monitor : form.Monitors())
        monitor->FetchTaskCTL(&settings[monitor->FetchTaskNum()]);
    return settings;
}

// Unlike the map above, this keeps the order of the form's list and any duplicates, so it can show
// in which order a profile's lines were used.
std::vector<std::int16_t> TasksInCreationOrder(const TMainForm& form)
{
    std::vector<std::int16_t> tasks;
    for (const TaskMonitor* monitor : form.Monitors())
        tasks.push_back(monitor->FetchTaskNum());
    return tasks;
}

// Counts the times a window is hidden.
class THideCounter : public QObject {
public:
    int Hidden = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Counts and then passes the event on. Returning true here would swallow it and change how
        // the window behaves.
        if (event->type() == QEvent::Hide)
            ++Hidden;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TProfileCommandsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> Start()
    {
        auto form = std::make_unique<TMainForm>();
        form->SetFileDialog([this](QWidget*, const TFileDialogRequest& request) {
            Requests.push_back(request);
            return Chosen;
        });
        form->resize(700, 500);
        form->show();
        form->activateWindow();
        // Shortcuts such as Ctrl+S reach the window only while it is active. QVERIFY cannot be
        // used in a function that returns a value, so a failure is thrown.
        if (!QTest::qWaitForWindowActive(form.get()))
            throw std::runtime_error("the main window did not become active");
        return form;
    }

    // The order matters as in the program: the form gets the monitor first, then the task is set,
    // then it is shown. The raw pointer is for use in the test and is not deleted there.
    static TaskMonitor* NewMonitor(TMainForm& form, std::int16_t task, std::int16_t type)
    {
        TaskMonitor* monitor = CreateMonitor(type, form);
        form.AddMonitor(monitor);
        monitor->SetTaskNum(task, type);
        monitor->show();
        return monitor;
    }

    // A history monitor takes its task number, place and file from the settings in one go, so
    // SetupTask replaces the separate SetTaskNum and setGeometry calls.
    static TaskMonitor* NewHistoryMonitor(TMainForm& form, const TTaskCTL& settings)
    {
        TaskMonitor* monitor = CreateMonitor(HistoryMonitorType, form);
        form.AddMonitor(monitor);
        monitor->show();
        monitor->SetupTask(settings);
        return monitor;
    }

    // The commands that need a monitor come on when the program next waits.
    static void LetCommandsCatchUp() { LetTheLoopIdle(); }

    void WriteProfile(const std::string& text) const { WriteText(ProfileFile(), text); }
    [[nodiscard]] std::filesystem::path ProfileFile() const { return Profiles.Path() / "Night.MPR"; }

    std::vector<TFileDialogRequest> Requests;
    QString Chosen;
    TTempDir Database;
    TTempDir Profiles;

private slots:
    void init()
    {
        // Qt Test runs all the tests on one object, so the members still hold what the last test
        // left in them.
        Requests.clear();
        Chosen.clear();
        ResetProgramState();
        // remove_all rather than remove fits whatever the last test left under this name; one of
        // them puts a directory there.
        std::filesystem::remove_all(ProfileFile());
        WriteEmptyDatabase(Database.Path() / "ACTMONDB.TB", ActivityFileSize);
        WriteSettings("[Directories]\nDatabase=" + Database.Folder() + "\n");
    }

    // Saves six monitors, each with something of its own to lose, then starts a second window on
    // the same profile and compares every setting. The cases are a place beyond the edge,
    // switched-off options, a minimized and a maximized monitor, one of a fixed size and a history
    // with a blank in its path.
    void ArrangedMonitorsComeBackFromTheDefaultProfileAtTheNextStart()
    {
        auto form = Start();
        TaskMonitor* offTheEdge = NewMonitor(*form, 5, StandardMonitorType);
        offTheEdge->move(-1, 20);
        TaskMonitor* briefAndOff = NewMonitor(*form, 6, StandardMonitorType);
        Child<QAction>(*briefAndOff, "TaskPopupVerboseItem").trigger();
        Child<QAction>(*briefAndOff, "TaskPopupEnabledItem").trigger();
        briefAndOff->move(370, 0);
        TaskMonitor* minimized = NewMonitor(*form, 200, StandardMonitorType);
        Child<QAction>(*minimized, "TaskPopupSessionItem").trigger();
        // Moved while still normal. The profile must keep this place, 100 from the left, and not
        // that of the minimized monitor.
        minimized->move(100, 150);
        minimized->showMinimized();
        TaskMonitor* maximized = NewMonitor(*form, 7, SimpleMonitorType);
        maximized->setGeometry(30, 200, 300, 150);
        NewMonitor(*form, 8, TrafficLightMonitorType)->setGeometry(500, 10, 60, 150);
        NewHistoryMonitor(*form, MonitorSettings(InboundHistoryTask, HistoryMonitorType, 10, 300, 400, 120,
                                                 "/srv/tb/Mail Logs/INBOUND.HIS"));
        // Left until the other monitors are placed. The saved width must still be the 300 set
        // before, not the width while maximized.
        maximized->showMaximized();
        Child<QAction>(*form, "PopupHideTBItem").trigger();
        form->move(30, 40);
        form->resize(760, 520);
        // Without this wait the save button could still be disabled, and the click on it would do
        // nothing.
        LetCommandsCatchUp();

        Chosen = QString::fromStdString(ProfileFile().string());
        QTest::mouseClick(&Child<QToolButton>(*form, "SpButSaveAs"), Qt::LeftButton);
        QCOMPARE(Requests.size(), 1U);
        const TFileDialogRequest& request = Requests.front();
        QVERIFY(request.Mode == TFileDialogRequest::TMode::Save);
        QCOMPARE(request.Title, QString("Save Profile As"));
        QCOMPARE(request.Filter, QString("Monitor profile (*.MPR *.mpr);;All files (*)"));
        QCOMPARE(request.DefaultSuffix, QString("MPR"));
        // At first beside the settings, the user's own folder, never the program's.
        QCOMPARE(request.Folder, QString::fromStdString(IniFolder.string() + "/"));
        QCOMPARE(request.FileName, QString("newvelmo.mpr"));
        QCOMPARE(CurrentProfile, ProfileFile().string());
        QCOMPARE(ProfileFolder, Profiles.Folder());
        // With a monitor maximized the frame adds its caption.
        QVERIFY(form->windowTitle().startsWith("Tollbrook Activity Monitor * night.mpr"));

        // Taken before the window closes, as the monitors go with it.
        std::map<std::int16_t, TTaskCTL> saved = MonitorSettingsOf(*form);
        QCOMPARE(saved.size(), 6U);
        QVERIFY(saved.at(200).Minimized);
        QCOMPARE(saved.at(200).Left, 100);
        QVERIFY(saved.at(7).Maximized);
        QCOMPARE(saved.at(7).Width, 300);
        QVERIFY(!saved.at(6).Enabled && !saved.at(6).Verbose);
        QCOMPARE(saved.at(5).Left, -1);
        form->close();
        // One pixel beyond the left edge comes back at the edge: -1 would make its line unreadable.
        saved[5].Left = 0;
        form.reset();
        // The global would otherwise still name the profile. Once it is cleared, the name found
        // after the second start can only have come from the Default setting.
        CurrentProfile.clear();

        WriteSettings("[Directories]\nDatabase=" + Database.Folder() + "\n[Profiles]\nDefault=" +
                      ProfileFile().string() + "\n");
        form = Start();
        // Still the one request from saving: the default profile is loaded without asking.
        QCOMPARE(Requests.size(), 1U);
        const std::map<std::int16_t, TTaskCTL> loaded = MonitorSettingsOf(*form);
        QCOMPARE(loaded.size(), saved.size());
        for (const auto& [task, settings] : saved)
            QCOMPARE(loaded.at(task), settings);
        for (TaskMonitor* monitor : form->Monitors()) {
            // Compared for every monitor, so it also fails when one is minimized or maximized that
            // should not be.
            QCOMPARE(monitor->isMinimized(), monitor->FetchTaskNum() == 200);
            QCOMPARE(monitor->isMaximized(), monitor->FetchTaskNum() == 7);
        }
        QCOMPARE(form->pos(), QPoint(30, 40));
        QCOMPARE(form->size(), QSize(760, 520));
        // The speed bar was hidden before saving and the status panel was not, so both values of
        // such a switch are seen to survive.
        QVERIFY(Child<QFrame>(*form, "SpeedBar").isHidden());
        QVERIFY(!Child<QLabel>(*form, "Panel1").isHidden());
        QCOMPARE(CurrentProfile, ProfileFile().string());
        QVERIFY(form->windowTitle().startsWith("Tollbrook Activity Monitor * night.mpr"));
        QVERIFY(Child<QAction>(*form, "FileSaveItem").isEnabled());
    }

    void MaximizedMonitorComesBackMaximized()
    {
        // Created first from the profile, before the monitor that was active beside it.
        auto form = Start();
        // Monitor 2 is created first here, but the profile gives back 1 and then 2. The maximized
        // monitor is thus followed by a normal one, which must neither undo its state nor take it
        // over.
        NewMonitor(*form, 2, SimpleMonitorType)->setGeometry(10, 10, 300, 150);
        TaskMonitor* maximized = NewMonitor(*form, 1, SimpleMonitorType);
        maximized->setGeometry(20, 30, 250, 140);
        maximized->showMaximized();
        LetCommandsCatchUp();
        Chosen = QString::fromStdString(ProfileFile().string());
        Child<QAction>(*form, "FileSaveAsItem").trigger();
        std::map<std::int16_t, TTaskCTL> saved = MonitorSettingsOf(*form);
        QVERIFY(saved.at(1).Maximized);
        QVERIFY(!saved.at(2).Maximized);

        Child<QAction>(*form, "FileOpenItem").trigger();
        QCOMPARE(TasksInCreationOrder(*form), (std::vector<std::int16_t>{1, 2}));
        const std::map<std::int16_t, TTaskCTL> loaded = MonitorSettingsOf(*form);
        QCOMPARE(loaded.at(1), saved.at(1));
        QCOMPARE(loaded.at(2), saved.at(2));
    }

    // Opens a profile of seven lines, three of them good, over a window that already holds a
    // monitor. Keys sort as text, so "10" comes before "2" and "2" before "32766". Skipped are the
    // line with an empty field, the one with "ten" for a number, the Standard monitor of task 300
    // and the history line without a file.
    void OpenReplacesTheMonitorsInKeyOrderAndSkipsBadLines()
    {
        WriteProfile("[Profile]\n"
                     "MonitorCount=3\n"
                     "WinPosX=0\n"
                     "WinPosY=60\n"
                     "WinPosW=640\n"
                     "WinPosH=480\n"
                     "[Monitors]\n"
                     "2=SimpleTTL,0,0,1,1,1,300,10,60,150\n"
                     "32766=HistMon,0,0,1,1,1,0,200,400,120,/srv/tb/INBOUND.HIS\n"
                     "10=Standard,0,0,1,1,1,20,20,363,350\n"
                     "3=Standard,,0,1,1,1,10,10,363,350\n"
                     "4=Standard,0,0,1,1,1,ten,10,363,350\n"
                     "300=Standard,0,0,1,1,1,10,10,363,350\n"
                     "32767=HistMon,0,0,1,1,1,0,0,600,200\n");
        auto form = Start();
        // Turns null when the monitor is destroyed, which lets the test see that the old one is
        // really gone and not merely missing from the list.
        const QPointer<TaskMonitor> before = NewMonitor(*form, 50, StandardMonitorType);
        LetCommandsCatchUp();
        // No profile is current yet, so there is nothing to save to although a monitor is open.
        // The same command must be enabled after the profile has been opened.
        QVERIFY(!Child<QAction>(*form, "FileSaveItem").isEnabled());
        const QPoint position = form->pos();
        THideCounter hides;
        form->installEventFilter(&hides);

        Chosen = QString::fromStdString(ProfileFile().string());
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Requests.size(), 1U);
        const TFileDialogRequest& request = Requests.front();
        QVERIFY(request.Mode == TFileDialogRequest::TMode::Open);
        QCOMPARE(request.Title, QString("Open Profile"));
        QCOMPARE(request.Filter, QString("Monitor profile (*.MPR *.mpr)"));
        QCOMPARE(request.DefaultSuffix, QString("MPR"));
        QCOMPARE(request.FileName, QString("newvelmo.mpr"));

        QCOMPARE(TasksInCreationOrder(*form), (std::vector<std::int16_t>{10, 2, InboundHistoryTask}));
        // The traffic light takes its place from the line and keeps its own fixed size.
        const TTaskCTL light = MonitorSettingsOf(*form).at(2);
        QCOMPARE(light.TaskType, TrafficLightMonitorType);
        QCOMPARE(QPoint(light.Left, light.Top), QPoint(300, 10));
        // Waits, because the old monitor may be deleted only when the event loop runs again.
        QTRY_VERIFY(before.isNull());
        QVERIFY(!QApplication::activeModalWidget());
        // The window goes out of sight once while the monitors are exchanged, and must be back
        // when the command returns.
        QCOMPARE(hides.Hidden, 1);
        QVERIFY(form->isVisible());
        // The size comes from the profile, but the window stays where it was although the file
        // gives 0 and 60. In the first test 30 and 40 are both restored.
        QCOMPARE(form->pos(), position);
        QCOMPARE(form->size(), QSize(640, 480));
        QCOMPARE(ProfileFolder, Profiles.Folder());
        QCOMPARE(CurrentProfile, ProfileFile().string());
        QCOMPARE(form->windowTitle(), QString("Tollbrook Activity Monitor * night.mpr"));
        QVERIFY(Child<QAction>(*form, "FileSaveItem").isEnabled());
        // The profile has brought the inbound history monitor, so the command that opens it is
        // off.
        QVERIFY(!Child<QAction>(*form, "TaskIHisMonItem").isEnabled());
    }

    void FileThatIsNoProfileLeavesTheMonitorsOpen()
    {
        // The monitor line is good in itself, but a MonitorCount of 0 means that the file is not
        // taken for a profile.
        WriteProfile("[Profile]\nMonitorCount=0\n[Monitors]\n2=Standard,0,0,1,1,1,10,10,363,350\n");
        CurrentProfile = "/p/day.mpr";
        auto form = Start();
        NewMonitor(*form, 50, StandardMonitorType);
        Chosen = QString::fromStdString(ProfileFile().string());
        Child<QAction>(*form, "FileOpenItem").trigger();
        QCOMPARE(TasksInCreationOrder(*form), std::vector<std::int16_t>{50});
        // A failed open still drops the profile that was current, so a later Save cannot write
        // these monitors over day.mpr. Monitor 50 stays and no message appears.
        QCOMPARE(CurrentProfile, std::string());
        QCOMPARE(form->windowTitle(), QString("Tollbrook Activity Monitor * No profile"));
        QVERIFY(form->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Opens a profile, moves its monitor, adds another and saves with Ctrl+S. The file must hold
    // both monitors and the new count, and still have the section [Mine], which the program does
    // not use.
    void SaveRewritesTheCurrentProfile()
    {
        WriteProfile("[Mine]\nColour=red\n[Profile]\nMonitorCount=1\n[Monitors]\n4=Standard,0,0,1,1,1,10,10,363,350\n");
        auto form = Start();
        Chosen = QString::fromStdString(ProfileFile().string());
        Child<QAction>(*form, "FileOpenItem").trigger();
        TaskMonitor* monitor = form->Monitors().front();
        monitor->move(40, 50);
        NewMonitor(*form, 9, SimpleMonitorType)->setGeometry(400, 0, 200, 100);
        LetCommandsCatchUp();

        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        const TIniFile saved(ProfileFile().string());
        // Place 40,50 is the one the test set. The size is asked of the monitor, so the test does
        // not depend on how the loaded one was fitted.
        QCOMPARE(saved.ReadString("Monitors", "4", ""),
                 "Standard,0,0,1,1,1,40,50," + std::to_string(monitor->width()) + "," +
                     std::to_string(monitor->height()));
        QCOMPARE(saved.ReadString("Monitors", "9", ""), std::string("SimpleTLB,0,0,1,0,0,400,0,200,100"));
        QCOMPARE(saved.ReadInteger("Profile", "MonitorCount", 0), 2);
        QCOMPARE(saved.ReadString("IniData", "ConfigVersion", ""), std::string("100"));
        QCOMPARE(saved.ReadString("Mine", "Colour", ""), std::string("red"));
        // The one request is from opening; Save writes to the current profile without asking for a
        // name.
        QCOMPARE(Requests.size(), 1U);
    }

    void SaveWithoutAProfileIsNotOffered()
    {
        auto form = Start();
        NewMonitor(*form, 4, StandardMonitorType);
        LetCommandsCatchUp();
        QVERIFY(!Child<QAction>(*form, "FileSaveItem").isEnabled());
        QVERIFY(!Child<QToolButton>(*form, "SpButSave").isEnabled());
        // A disabled action must not be reachable through its shortcut either. No dialog opens and
        // no file appears.
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Requests.empty());
        QVERIFY(std::filesystem::is_empty(Profiles.Path()));
    }

    void RefusedWriteIsReportedWithTheFileName()
    {
        // A directory under the profile's name makes the write fail whatever rights the test runs
        // with.
        std::filesystem::create_directory(ProfileFile());
        auto form = Start();
        NewMonitor(*form, 4, StandardMonitorType);
        LetCommandsCatchUp();
        QString errorTitle;
        QString errorText;
        // Has to be in place before the command, which does not return until the message box is
        // closed. The box must be a QMessageBox, as the cast is not checked.
        WhenModalOpens([&](QWidget& box) {
            errorTitle = box.windowTitle();
            errorText = qobject_cast<QMessageBox*>(&box)->text();
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        Chosen = QString::fromStdString(ProfileFile().string());
        Child<QAction>(*form, "PopupSaveAsItem").trigger();
        QCOMPARE(errorTitle, QString("Error"));
        QCOMPARE(errorText, QString::fromStdString("Unable to write to " + ProfileFile().string()));
        QVERIFY(std::filesystem::is_directory(ProfileFile()));
        // The chosen name stays in the title although the write failed.
        QCOMPARE(form->windowTitle(), QString("Tollbrook Activity Monitor * night.mpr"));
    }

    void SaveOnAFullDiskIsReportedOnceAndLosesNoMonitor()
    {
        // The comment line and the CRLF line ends are there to be kept: a save must change the
        // program's own entries and leave the rest alone.
        const std::string before = "; mine\r\n[Profile]\r\nMonitorCount=1\r\n[Monitors]\r\n4=Standard,0,0,1,1,1,10,10,363,350\r\n";
        WriteProfile(before);
        auto form = Start();
        Chosen = QString::fromStdString(ProfileFile().string());
        Child<QAction>(*form, "FileOpenItem").trigger();
        // Tasks 10 to 39 are 30 monitors; with task 4 from the profile that makes 31.
        for (std::int16_t task = 10; task < 40; ++task)
            NewMonitor(*form, task, SimpleMonitorType);
        LetCommandsCatchUp();
        {
            const TMessageBoxWatch watch;
            // Leaves room for the old text and 100 bytes more, far too little for 30 new lines, so
            // the write starts and then fails. The limit ends with this block, and so does the
            // watch, which expects exactly one message.
            const TFileSizeLimit fullDisk(before.size() + 100);
            QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(watch.OnlyText(), QString::fromStdString("Unable to write to " + ProfileFile().string()));
        }
        // Byte for byte the old text, so the failed save must not have cut or partly overwritten
        // the file.
        QCOMPARE(ReadText(ProfileFile()), before);

        // The same save again, now with room. All 31 monitors must still be in the window to be
        // written.
        Child<QAction>(*form, "FileSaveItem").trigger();
        const TIniFile saved(ProfileFile().string());
        QCOMPARE(saved.ReadInteger("Profile", "MonitorCount", 0), 31);
        QCOMPARE(saved.ReadSection("Monitors").size(), std::size_t(31));
        QVERIFY(ReadText(ProfileFile()).starts_with("; mine\r\n[Profile]\r\n"));
    }

    // Chosen is empty after init, so both dialogs count as cancelled. The profile, its folder and
    // the monitors must stay as they were, and the open dialog must start in the current
    // ProfileFolder.
    void CancelledDialogsChangeNothing()
    {
        CurrentProfile = "/p/day.mpr";
        auto form = Start();
        ProfileFolder = "/p/";
        NewMonitor(*form, 4, StandardMonitorType);
        LetCommandsCatchUp();
        QTest::mouseClick(&Child<QToolButton>(*form, "SpButOpen"), Qt::LeftButton);
        Child<QAction>(*form, "FileSaveAsItem").trigger();
        QCOMPARE(Requests.size(), 2U);
        QCOMPARE(Requests.front().Folder, QString("/p/"));
        QCOMPARE(CurrentProfile, std::string("/p/day.mpr"));
        QCOMPARE(ProfileFolder, std::string("/p/"));
        QCOMPARE(TasksInCreationOrder(*form), std::vector<std::int16_t>{4});
        QVERIFY(std::filesystem::is_empty(Profiles.Path()));
    }

    void MissingDefaultProfileStartsWithoutOne()
    {
        // init has removed the file, so Default names a profile that does not exist. The window
        // starts empty and without a message.
        WriteSettings("[Directories]\nDatabase=" + Database.Folder() + "\n[Profiles]\nDefault=" +
                      ProfileFile().string() + "\n");
        auto form = Start();
        QVERIFY(form->Monitors().isEmpty());
        QCOMPARE(form->windowTitle(), QString("Tollbrook Activity Monitor * No profile"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void ProfileHidesTheMenuWhenTheWindowIsShownAndAnotherBringsItBack()
    {
        WriteProfile("[Profile]\nMonitorCount=1\nHideMenu=1\nHideStatusbar=1\n"
                     "[Monitors]\n4=Standard,0,0,1,1,1,10,10,363,350\n");
        auto form = Start();
        Chosen = QString::fromStdString(ProfileFile().string());
        Child<QAction>(*form, "FileOpenItem").trigger();
        // isHidden tells whether the bar itself was hidden, whatever the state of the window
        // around it.
        QVERIFY(form->menuBar()->isHidden());
        QVERIFY(Child<QLabel>(*form, "Panel1").isHidden());
        QVERIFY(ProgramSettings.HideMenu);

        // This profile leaves out both Hide entries. Missing must mean shown, or the bars hidden
        // by the last profile would stay away.
        WriteProfile("[Profile]\nMonitorCount=1\n[Monitors]\n4=Standard,0,0,1,1,1,10,10,363,350\n");
        // The menu bar is hidden at this point, so the shortcut has to work without it. The count
        // of two requests below shows that it did.
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Requests.size(), 2U);
        QVERIFY(!form->menuBar()->isHidden());
        QVERIFY(!Child<QLabel>(*form, "Panel1").isHidden());
        QVERIFY(!ProgramSettings.HideMenu);
    }

    // The New Task Monitor dialog refuses a second monitor of a task; a profile cannot
    // give one either, under whatever spelling of the task number.
    void OneMonitorPerTaskWhateverTheKeys()
    {
        // All three keys read as task 5. The first in text order, "005", makes the monitor, and
        // the other two are dropped although their lines are good.
        WriteProfile("[Profile]\nMonitorCount=3\n[Monitors]\n5=Standard,0,0,1,1,1,10,10,363,350\n"
                     "05=SimpleTLB,0,0,1,1,1,20,20,300,200\n005=SimpleTTL,0,0,1,1,1,30,30,107,55\n");
        auto form = Start();
        Chosen = QString::fromStdString(ProfileFile().string());
        Child<QAction>(*form, "FileOpenItem").trigger();
        QCOMPARE(TasksInCreationOrder(*form), std::vector<std::int16_t>{5});
        // The keys sort as text: "005" comes first.
        QCOMPARE(form->Monitors().front()->FetchTaskType(), TrafficLightMonitorType);
    }

    // Gives sizes and places far beyond any usual screen. The window is cut down to the screen and
    // each monitor is brought inside the client area, so that none ends up out of reach.
    void SizesFromTheFileAreFittedToTheScreenAndTheClientArea()
    {
        WriteProfile("[Profile]\nMonitorCount=2\nWinPosX=30\nWinPosY=40\nWinPosW=32767\nWinPosH=32767\n"
                     "[Monitors]\n1=SimpleTLB,0,0,1,1,1,30000,30000,32767,32767\n"
                     "2=Standard,0,0,1,1,1,20000,20000,363,350\n");
        auto form = Start();
        Chosen = QString::fromStdString(ProfileFile().string());
        Child<QAction>(*form, "FileOpenItem").trigger();
        // The frame is compared, not just the contents, so the title bar and borders must fit as
        // well.
        const QRect screen = form->screen()->availableGeometry();
        QVERIFY(screen.contains(form->frameGeometry()));
        // The viewport is what the monitors are placed in; their geometry is relative to it, so
        // the two rectangles can be compared directly.
        const QRect client = Child<QMdiArea>(*form, "MdiArea").viewport()->rect();
        QCOMPARE(form->Monitors().size(), 2);
        for (const TaskMonitor* monitor : form->Monitors())
            QVERIFY2(client.contains(monitor->geometry()), qPrintable(monitor->windowTitle()));
        // The fixed-size monitor keeps its size.
        QCOMPARE(form->Monitors().back()->size(), form->Monitors().back()->minimumSize());
    }
};

int main(int argc, char* argv[])
{
    TProfileCommandsTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "ProfileCommandsTest.moc"
