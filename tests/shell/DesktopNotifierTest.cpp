#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

#include "shell/DesktopNotifier.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

namespace {

const QString NotificationService = QStringLiteral("org.freedesktop.Notifications");

// What the recorder service wrote, one notification a line.
QStringList Recorded(const std::filesystem::path& file)
{
    QFile log(QString::fromStdString(file.string()));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The recording service on `bus`, once it serves; null when the bus or the service did not
// come up.
QProcess* StartRecorder(TPrivateBus& bus, const std::filesystem::path& log)
{
    if (bus.Address().isEmpty())
        return nullptr;
    QProcess& recorder = bus.StartOnBus(NOTIFICATION_RECORDER_PATH, {QString::fromStdString(log.string())});
    return recorder.state() == QProcess::Running && bus.WaitForName(NotificationService) ? &recorder : nullptr;
}

} // namespace

// The notifier against a real dbus-daemon of the test's own, with and without a
// notification service on it.
class DesktopNotifierTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QPixmap picture(16, 16);
        picture.fill(Qt::green);
        Tray.setIcon(QIcon(picture));
        Tray.show();
    }

    void serviceReceivesEachNotificationOnce()
    {
        TPrivateBus bus;
        TTempDir dir;
        const std::filesystem::path log = dir.Path() / "received.txt";
        QVERIFY(StartRecorder(bus, log));

        TDesktopNotifier notifier(bus.Connection(), &Tray);
        QSignalSpy delivered(&notifier, &TDesktopNotifier::Delivered);
        QSignalSpy shownInTray(&notifier, &TDesktopNotifier::ShownInTray);
        notifier.Notify({"Mail", "Mail waiting"});
        notifier.Notify({"Line stuck", "[3  ] * Stuck: Calling since 08:00:00"});
        QTRY_COMPARE(delivered.count(), 2);
        QCOMPARE(delivered.at(0).at(0).toUInt(), 1U);
        QCOMPARE(delivered.at(1).at(0).toUInt(), 2U);
        QCOMPARE(Recorded(log), QStringList({"Tollbrook Activity Monitor\tMail\tMail waiting",
                                             "Tollbrook Activity Monitor\tLine stuck\t[3  ] * Stuck: Calling since 08:00:00"}));
        QCOMPARE(shownInTray.count(), 0);
    }

    void missingServiceFallsBackToTheTrayIcon()
    {
        TPrivateBus bus;
        QVERIFY2(!bus.Address().isEmpty(), "dbus-daemon did not start");
        TDesktopNotifier notifier(bus.Connection(), &Tray);
        QSignalSpy delivered(&notifier, &TDesktopNotifier::Delivered);
        QSignalSpy shownInTray(&notifier, &TDesktopNotifier::ShownInTray);
        notifier.Notify({"Monitor stopped by an error", "[4  ] * No database access!"});
        QTRY_COMPARE(shownInTray.count(), 1);
        QCOMPARE(shownInTray.at(0), QVariantList({"Monitor stopped by an error", "[4  ] * No database access!"}));
        QCOMPARE(delivered.count(), 0);
    }

    void serviceThatEndsFallsBackFromThenOn()
    {
        TPrivateBus bus;
        TTempDir dir;
        const std::filesystem::path log = dir.Path() / "received.txt";
        QProcess* recorder = StartRecorder(bus, log);
        QVERIFY(recorder);
        TDesktopNotifier notifier(bus.Connection(), &Tray);
        QSignalSpy delivered(&notifier, &TDesktopNotifier::Delivered);
        QSignalSpy shownInTray(&notifier, &TDesktopNotifier::ShownInTray);
        notifier.Notify({"Fax", "Fax waiting"});
        QTRY_COMPARE(delivered.count(), 1);

        recorder->kill();
        QVERIFY(recorder->waitForFinished(5000));
        notifier.Notify({"UnDial", "Undialable systems"});
        QTRY_COMPARE(shownInTray.count(), 1);
        QCOMPARE(Recorded(log), QStringList({"Tollbrook Activity Monitor\tFax\tFax waiting"}));
    }

    void withoutABusTheTrayIconShowsIt()
    {
        const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none");
        QVERIFY(!none.isConnected());
        TDesktopNotifier notifier(none, &Tray);
        QSignalSpy shownInTray(&notifier, &TDesktopNotifier::ShownInTray);
        notifier.Notify({"Mail", "Mail waiting"});
        QCOMPARE(shownInTray.count(), 1);

        // A hidden tray icon shows nothing.
        Tray.hide();
        notifier.Notify({"Mail", "Mail waiting"});
        QCOMPARE(shownInTray.count(), 1);
    }

private:
    QSystemTrayIcon Tray;
};

QTEST_MAIN(DesktopNotifierTest)
#include "DesktopNotifierTest.moc"
