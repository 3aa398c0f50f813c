/*
 * Checks that a file share which stops answering does not block the main window, either while it
 * runs or while it closes. Each test first prepares files in a plain folder and mounts that folder
 * a second time as a share that can be frozen. The program reads through the mount, while the
 * tests write to the plain folder, so the data can change while the program is cut off. After the
 * thaw the windows must catch up. Tests are skipped where such a share cannot be set up.
 */
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTime>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>

#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "monitors/CircleShape.h"
#include "monitors/MonitorWindow.h"
#include "monitors/TaskMonitor.h"
#include "shell/IniFile.h"
#include "shell/MainForm.h"
#include "shell/ProfileFile.h"
#include "shell/ReaderTestFiles.h"
#include "support/FreezableShare.h"
#include "support/HistoryFileWriter.h"
#include "support/MonitorTestBed.h"
#include "support/TaskSettings.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::uint16_t StandardTask = 1;
constexpr std::uint16_t SimpleTask = 2;
constexpr std::uint16_t LightTask = 3;

TActivityRecord MailRecord(const std::string& text)
{
    return TaskRecord(stActive | stProcessingMail, text);
}

// Copies of a QIcon keep the same cache key until one is altered, so equal keys mean the same
// icon. This needs StaleIconBig to hand out copies of one icon; an icon built anew on each call
// would never match.
bool ShowsGrey(const QMdiSubWindow& monitor)
{
    return monitor.windowIcon().cacheKey() == StaleIconBig().cacheKey();
}

bool ShowsGreen(const QMdiSubWindow& monitor)
{
    return monitor.windowIcon().cacheKey() == GoIconBig().cacheKey();
}

// Uses the format of the clock label, so that the two can be compared as text.
QString ClockNow()
{
    return QTime::currentTime().toString("hh:mm");
}

} // namespace

// The real main window with a monitor of each type on a share that stops answering.
class TFrozenShareTest : public QObject {
    Q_OBJECT

private:
    // The two paths below are built from Dir, so it must be declared before them. The share is
    // declared last and would thus be destroyed first, before the folder that holds its mount
    // point.
    TTempDir Dir;
    fs::path Disk = Dir.Path() / "disk";
    fs::path Mount = Dir.Path() / "share";
    std::unique_ptr<TFreezableShare> Share;

    [[nodiscard]] std::string MountFolder() const { return Mount.string() + "/"; }

    // Writes to the plain folder and not through the mount, so the call also works while the share
    // is frozen.
    void WriteHistory(int entries) const
    {
        WriteHistoryFile(Disk / "INBOUND.HIS", {}, std::vector<THistoryEntry>(static_cast<std::size_t>(entries)));
    }

    // A profile of one monitor of each type, loaded at start.
    void WriteSetup() const
    {
        TProfile profile;
        profile.Monitors = {
            MonitorSettings(StandardTask, StandardMonitorType, 0, 0, 400, 300),
            MonitorSettings(SimpleTask, SimpleMonitorType, 400, 0, 300, 200),
            MonitorSettings(LightTask, TrafficLightMonitorType, 700, 0, 60, 120),
            MonitorSettings(InboundHistoryTask, HistoryMonitorType, 0, 300, 500, 200, (Mount / "INBOUND.HIS").string()),
        };
        const fs::path file = IniFolder / "share.mpr";
        // A result that tests true means failure here. Going on without the profile would leave
        // the window with no monitors to check.
        if (WriteProfile(file.string(), profile))
            qFatal("cannot write the profile");
        // Both the database and the history path lead through the mount. A path to the plain
        // folder would keep answering during the freeze and the test would prove nothing.
        WriteSettings("[Directories]\nDatabase=" + MountFolder() + "\n[Profiles]\nDefault=" + file.string() + "\n");
    }

    // The longest wait is 50 seconds, when the call comes at second 0, and the limit of 65 seconds
    // leaves room for that. Afterwards at most 10 seconds are left until the clock label changes.
    static void WaitForTheEndOfAMinute()
    {
        // The clock shows minutes: the freeze starts late in one, so that the next comes while frozen.
        QTRY_VERIFY_WITH_TIMEOUT(QTime::currentTime().second() >= 50, 65000);
    }

private slots:
    // A skip here keeps the test function from running. The database and the history file are
    // complete before the mount is made, and each of the three tasks starts with a waiting record,
    // the state the first checks look for.
    void init()
    {
        if (const auto reason = TFreezableShare::Unavailable())
            QSKIP(reason->c_str());
        ResetProgramState();
        fs::create_directories(Disk);
        const fs::path database = Disk / "ACTMONDB.TB";
        WriteEmptyDatabase(database, ActivityFileSize);
        for (const std::uint16_t task : {StandardTask, SimpleTask, LightTask})
            WriteTask(database, task, WaitingRecord("before"), stActive);
        WriteHistory(2);
        Share = std::make_unique<TFreezableShare>(Disk, Mount);
        QVERIFY2(Share->Mounted(), Share->Failure().c_str());
        WriteSetup();
    }

    // Ends the share after each test, while the temporary folder still exists, so that the next
    // init can mount at the same place. If init was skipped the pointer is empty and nothing
    // happens.
    void cleanup() { Share.reset(); }

    void frozenShareNeverHoldsTheWindowAndTheThawShowsWhatHappenedMeanwhile()
    {
        TMainForm form;
        form.resize(900, 700);
        form.show();
        // The monitors come in the order of the profile written by WriteSetup, on which the four
        // indexes below depend.
        QCOMPARE(form.Monitors().size(), 4);
        TaskMonitor& standard = *form.Monitors()[0];
        TaskMonitor& simple = *form.Monitors()[1];
        TaskMonitor& light = *form.Monitors()[2];
        TaskMonitor& history = *form.Monitors()[3];
        // The state from before the freeze must be on screen first. Otherwise the later checks for
        // old values could pass or fail by chance.
        QTRY_COMPARE(Child<QLabel>(standard, "ActBrief").text(), QString("Waiting"));
        QTRY_COMPARE(Child<QTableWidget>(history, "SGrid").rowCount(), 2);
        QTRY_COMPARE(MessageTexts(Child<QListWidget>(simple, "MonMsgs")).last(), QString("Waiting for a call or event"));
        // Kept so that the light can be checked for a change after the thaw without naming the new
        // colour.
        const QColor lightBefore = Child<TCircleShape>(light, "shSession").Fill();
        QLabel& statusBar = Child<QLabel>(form, "Panel1");
        QLabel& clock = Child<QLabel>(form, "CurrentTime");

        WaitForTheEndOfAMinute();
        const QString clockAtFreeze = clock.text();
        Share->Freeze();
        // The window's own loop must run meanwhile: its tick is what reaches the share.
        QTRY_VERIFY_WITH_TIMEOUT(Share->Held() >= 1, 5000);
        const fs::path database = Disk / "ACTMONDB.TB";
        WriteTask(database, StandardTask, MailRecord("meanwhile"), stActive);
        WriteTask(database, SimpleTask, MailRecord("meanwhile"), stActive);
        WriteTask(database, LightTask, TaskRecord(stActive | stSession), stActive);
        WriteHistory(3);
        // A held request is not reported at once: the message may come only after a delay, which
        // the next wait allows for.
        QVERIFY(!statusBar.text().startsWith("No answer"));

        QTRY_VERIFY_WITH_TIMEOUT(statusBar.text().startsWith("No answer"), 4000);
        // The folder is escaped because a dot in a path would match any character in the pattern.
        // The anchors make sure nothing else stands in the status bar.
        QVERIFY2(QRegularExpression("^No answer from " + QRegularExpression::escape(QString::fromStdString(MountFolder())) +
                                    " since \\d\\d:\\d\\d:\\d\\d$")
                     .match(statusBar.text())
                     .hasMatch(),
                 qPrintable(statusBar.text()));
        for (const TaskMonitor* monitor : form.Monitors())
            QVERIFY2(ShowsGrey(*monitor), qPrintable(monitor->windowTitle()));
        // The plain folder already holds the mail record and three history entries, but the
        // windows must keep the last values they read.
        QCOMPARE(Child<QLabel>(standard, "ActBrief").text(), QString("Waiting"));
        QCOMPARE(Child<QTableWidget>(history, "SGrid").rowCount(), 2);

        // A modal dialog runs its loop while the reader waits.
        WhenModalOpens([](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        // Measures opening and closing together, as the trigger returns once the handler above has
        // sent Escape. A window waiting for the share would go past the second allowed.
        QElapsedTimer dialogTime;
        dialogTime.start();
        Child<QAction>(form, "HelpAboutItem").trigger();
        QVERIFY2(dialogTime.elapsed() < 1000, qPrintable(QString::number(dialogTime.elapsed())));

        // These commands have to take effect at once too, so the results are checked without
        // waiting.
        Child<QAction>(form, "WindowMiniAllItem").trigger();
        QVERIFY(standard.isMinimized() && simple.isMinimized());
        Child<QAction>(form, "WindowRestMiniItem").trigger();
        QVERIFY(!standard.isMinimized() && !simple.isMinimized());

        // The freeze began at second 50 or later, so the minute turns within 10 seconds and the
        // limit of 15 is enough. A clock driven by the stuck reader would stand still.
        QTRY_VERIFY_WITH_TIMEOUT(clock.text() != clockAtFreeze, 15000);
        QCOMPARE(clock.text(), ClockNow());
        QVERIFY(statusBar.text().startsWith("No answer"));

        Share->Thaw();
        // Within two ticks.
        QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>(standard, "ActBrief").text(), QString("Processing mail"), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(Child<QTableWidget>(history, "SGrid").rowCount(), 3, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(Child<TCircleShape>(light, "shSession").Fill() != lightBefore, 1000);
        // The whole list is compared, so a message logged twice, or one about the freeze itself,
        // would fail the test. The text in brackets comes from the record written while the share
        // was frozen.
        QCOMPARE(MessageTexts(Child<QListWidget>(standard, "MonMsgs")),
                 (QStringList{"Monitoring started", "Waiting for a call or event", "Processing mail (meanwhile)"}));
        QCOMPARE(MessageTexts(Child<QListWidget>(simple, "MonMsgs")),
                 (QStringList{"Monitoring started", "Waiting for a call or event", "Processing mail (meanwhile)"}));
        for (const TaskMonitor* monitor : form.Monitors())
            QVERIFY2(ShowsGreen(*monitor), qPrintable(monitor->windowTitle()));
        QVERIFY(!statusBar.text().startsWith("No answer"));
        QVERIFY(!clock.text().endsWith('*'));
    }

    // The real program, closed as a session ends it, with its reader stuck on the share.
    void closingWhileFrozenEndsAtOnceAndWritesTheSettings()
    {
        // Declared before the process, so the folder it uses as its home is removed only after the
        // process object is gone.
        TTempDir home;
        QProcess velmo;
        // Starts out empty, so the program inherits none of the test's own variables and gets just
        // the ones set here. The offscreen platform lets it run without a display.
        QProcessEnvironment environment;
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", QString::fromStdString(home.Folder()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.Folder()));
        // A leak check at exit would stop every thread, and the one held by the share never stops.
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        velmo.setProcessEnvironment(environment);
        velmo.start(VELMO_PATH, {QString::fromStdString("/I" + IniFolder.string())});
        QVERIFY(velmo.waitForStarted());
        // Up and ticking.
        QTest::qWait(1500);
        QCOMPARE(velmo.state(), QProcess::Running);
        Share->Freeze();
        // Closing is worth testing only when a request is really stuck, so the test first waits
        // until the share holds one.
        QVERIFY(Share->WaitHeld(1, 5s));
        QTest::qWait(600);

        QElapsedTimer closing;
        // Started just before the signal, so the limit covers the whole way from the request to
        // close to the end of the process.
        closing.start();
        ::kill(static_cast<pid_t>(velmo.processId()), SIGTERM);
        QVERIFY(velmo.waitForFinished(1000));
        QVERIFY2(closing.elapsed() < 1000, qPrintable(QString::number(closing.elapsed())));
        // An unhandled SIGTERM would be reported as CrashExit. A normal exit with code 0 shows
        // that the program ended itself in order.
        QCOMPARE(velmo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velmo.exitCode(), 0);
        const TIniFile ini(IniFileName().string());
        // The settings written by WriteSetup have no [Options] section, so finding the key proves
        // that the program saved its settings on the way out.
        QCOMPARE(QString::fromStdString(ini.ReadString("Options", "HideBorder", "(missing)")), QString("0"));
    }
};

int main(int argc, char* argv[])
{
    TFrozenShareTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "FrozenShareTest.moc"
