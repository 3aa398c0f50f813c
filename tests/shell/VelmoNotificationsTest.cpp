// The real velmo on a session bus of the test's own, with the tests' notification service
// on it: what the desktop is told as the tasks of a real database change.
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "activity/ActivityLayout.h"
#include "common/MonitorTypes.h"
#include "shell/ProfileFile.h"
#include "support/DatabaseFile.h"
#include "support/MonitorTestBed.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

namespace {

const QString App = QStringLiteral("Tollbrook Activity Monitor\t");

TTaskCTL Monitor(std::int16_t task, std::int16_t type, std::int16_t left)
{
    TTaskCTL monitor;
    monitor.Enabled = true;
    monitor.TaskNum = task;
    monitor.TaskType = type;
    monitor.Left = left;
    monitor.Width = 300;
    monitor.Height = 150;
    return monitor;
}

TActivityRecord InSession()
{
    TActivityRecord record = TaskRecord(stActive | stSession);
    record.SetSessionFlags(sessEMSI | sessOutbound);
    record.SetSessionStart(1000);
    record.SetRemoteSystem("Far Point");
    return record;
}

} // namespace

class VelmoNotificationsTest : public QObject {
    Q_OBJECT

private:
    TTempDir Mailer;
    TTempDir Settings;
    // The program's own runtime, configuration and home folders: no copy running on this
    // machine's desktop is asked to take over.
    TTempDir Session;
    std::filesystem::path Log = Settings.Path() / "notifications.txt";

    void Write(std::uint16_t task, const TActivityRecord& record, std::uint32_t status = 0) const
    {
        WriteTask(Mailer.Path() / "ACTMONDB.TB", task, record, status);
    }

    // velmo with a profile of a Standard, a Simple and a Traffic-light monitor on tasks 1-3,
    // every notification on and a line stuck after a minute.
    QProcess& StartVelmo(TPrivateBus& bus)
    {
        const std::string profile = (Settings.Path() / "alerts.mpr").string();
        TProfile setup;
        setup.Monitors = {Monitor(1, StandardMonitorType, 0), Monitor(2, SimpleMonitorType, 300),
                          Monitor(3, TrafficLightMonitorType, 600)};
        if (WriteProfile(profile, setup))
            qFatal("cannot write the profile");
        WriteText(Settings.Path() / "TBVELMO.INI",
                  "[Directories]\nDatabase=" + Mailer.Folder() + "\n[Profiles]\nDefault=" + profile +
                      "\n[Alerts]\nNotifyIndicators=1\nNotifyErrors=1\nNotifyStuck=1\nStuckMinutes=1\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LANG", "C.UTF-8");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(Session.Folder()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(Session.Folder()));
        environment.insert("HOME", QString::fromStdString(Session.Folder()));
        std::filesystem::permissions(Session.Path(), std::filesystem::perms::owner_all);
        return bus.StartOnBus(VELMO_PATH, {"/I" + QString::fromStdString(Settings.Folder())}, environment);
    }

    [[nodiscard]] QStringList Received() const { return RecordedNotifications(Log); }

private slots:
    // The watchdog's limit is a whole minute, and a stay counts from when velmo first sees
    // it: this test waits that minute out.
    void eachAlertArrivesOnce()
    {
        WriteEmptyDatabase(Mailer.Path() / "ACTMONDB.TB", ActivityFileSize);
        TPrivateBus bus;
        QVERIFY2(StartNotificationRecorder(bus, NOTIFICATION_RECORDER_PATH, Log), "no notification service");
        QProcess& velmo = StartVelmo(bus);
        QVERIFY(velmo.state() == QProcess::Running);

        Write(3, InSession());
        Write(1, TaskRecord(stActive | stWaiting), stMailWaiting);
        QTRY_COMPARE_WITH_TIMEOUT(Received(), QStringList{App + "Mail\tMail waiting"}, 10000);
        // Mail still waiting at the next change, then gone and back within five minutes.
        Write(1, TaskRecord(stActive | stWaiting), stMailWaiting);
        Write(1, TaskRecord(stActive | stWaiting));
        QTest::qWait(1500);
        Write(1, TaskRecord(stActive | stWaiting), stMailWaiting);

        TActivityRecord broken = TaskRecord(stActive | stWaiting);
        broken.SetFingerprint(0x0000ABCD);
        Write(2, broken);
        QTRY_COMPARE_WITH_TIMEOUT(Received().size(), 2, 10000);
        QCOMPARE(Received().back(), App + "Monitor stopped by an error\t[2  ] * Invalid activity data fingerprint (ABCD)");

        QTRY_COMPARE_WITH_TIMEOUT(Received().size(), 3, 90000);
        const QString stuck = Received().back();
        QVERIFY2(stuck.startsWith(App + "Line stuck\t[3  ] * Stuck: EMSI Session (Outbound) since "), qPrintable(stuck));
        QVERIFY(stuck.back().isDigit() || stuck.back().isLetter());

        // Nothing more while the states only repeat.
        Write(3, InSession());
        Write(2, broken);
        QTest::qWait(3000);
        QCOMPARE(Received().size(), 3);
        QVERIFY(velmo.state() == QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(VelmoNotificationsTest)
#include "VelmoNotificationsTest.moc"
