/*
 * Checks where a notification ends up: at the bus's notification service when one answers,
 * otherwise at the tray icon. Each test builds its own notifier around the shared tray icon and
 * counts the Delivered and ShownInTray signals, which tell the two ways apart. Results that depend
 * on the bus arrive later through the event loop and are waited for, while having no bus at all is
 * settled within the call.
 */
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

#include "shell/DesktopNotifier.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

// The notifier against a real dbus-daemon of the test's own, with and without a
// notification service on it.
class DesktopNotifierTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The tray icon needs a picture before it is shown. Showing it again for each test also
        // undoes the hiding in withoutABusTheTrayIconShowsIt.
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
        // The recorder runs before the first Notify, so that no notification falls back to the
        // tray for want of a service.
        QVERIFY(StartNotificationRecorder(bus, NOTIFICATION_RECORDER_PATH, log));

        TDesktopNotifier notifier(bus.Connection(), &Tray);
        QSignalSpy delivered(&notifier, &TDesktopNotifier::Delivered);
        QSignalSpy shownInTray(&notifier, &TDesktopNotifier::ShownInTray);
        notifier.Notify({"Mail", "Mail waiting"});
        notifier.Notify({"Line stuck", "[3  ] * Stuck: Calling since 08:00:00"});
        QTRY_COMPARE(delivered.count(), 2);
        // The signal carries the service's number for the notification. A recorder started afresh
        // counts from 1, so 1 and 2 also show that the order was kept.
        QCOMPARE(delivered.at(0).at(0).toUInt(), 1U);
        QCOMPARE(delivered.at(1).at(0).toUInt(), 2U);
        // Each recorded line holds the application name, the title and the text, parted by tabs.
        QCOMPARE(RecordedNotifications(log), QStringList({"Tollbrook Activity Monitor\tMail\tMail waiting",
                                             "Tollbrook Activity Monitor\tLine stuck\t[3  ] * Stuck: Calling since 08:00:00"}));
        QCOMPARE(shownInTray.count(), 0);
    }

    void missingServiceFallsBackToTheTrayIcon()
    {
        TPrivateBus bus;
        // Separates a bus that failed to start from a bus without a service; both would end at the
        // tray and let the test pass for the wrong reason.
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
        QProcess* recorder = StartNotificationRecorder(bus, NOTIFICATION_RECORDER_PATH, log);
        QVERIFY(recorder);
        TDesktopNotifier notifier(bus.Connection(), &Tray);
        QSignalSpy delivered(&notifier, &TDesktopNotifier::Delivered);
        QSignalSpy shownInTray(&notifier, &TDesktopNotifier::ShownInTray);
        notifier.Notify({"Fax", "Fax waiting"});
        // One successful delivery comes first, so the notifier has known a working service when it
        // vanishes.
        QTRY_COMPARE(delivered.count(), 1);

        recorder->kill();
        // Waits until the process is really gone; otherwise the next notification might still
        // reach it.
        QVERIFY(recorder->waitForFinished(5000));
        notifier.Notify({"UnDial", "Undialable systems"});
        QTRY_COMPARE(shownInTray.count(), 1);
        // The log keeps its single line: the second notification went to the tray and not to both
        // places.
        QCOMPARE(RecordedNotifications(log), QStringList({"Tollbrook Activity Monitor\tFax\tFax waiting"}));
    }

    void withoutABusTheTrayIconShowsIt()
    {
        // No socket exists at this path, so the connection fails at once and stays unconnected.
        const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none");
        QVERIFY(!none.isConnected());
        TDesktopNotifier notifier(none, &Tray);
        QSignalSpy shownInTray(&notifier, &TDesktopNotifier::ShownInTray);
        notifier.Notify({"Mail", "Mail waiting"});
        // Compared without waiting, because with no bus there is no answer to wait for.
        QCOMPARE(shownInTray.count(), 1);

        // A hidden tray icon shows nothing.
        Tray.hide();
        notifier.Notify({"Mail", "Mail waiting"});
        QCOMPARE(shownInTray.count(), 1);
    }

private:
    // One icon serves all tests and outlives the notifiers, which hold a pointer to it.
    QSystemTrayIcon Tray;
};

// Creates the application object before the test object, which the tray icon member needs.
QTEST_MAIN(DesktopNotifierTest)
#include "DesktopNotifierTest.moc"
