// A desktop notification service of the tests' own: it takes the name
// org.freedesktop.Notifications on the session bus it is given and appends every
// notification it receives to a file, one line each: application, summary and body,
// separated by tabs.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

class TNotificationRecorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit TNotificationRecorder(const QString& file) : Log(file) {}

    [[nodiscard]] bool Open() { return Log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text); }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        Q_UNUSED(replacesId);
        Q_UNUSED(appIcon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(expireTimeout);
        Log.write((appName + '\t' + summary + '\t' + body + '\n').toUtf8());
        Log.flush();
        return ++LastId;
    }

private:
    QFile Log;
    uint LastId = 0;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: notification_recorder <file>\n");
        return 2;
    }
    TNotificationRecorder recorder(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!recorder.Open() || !bus.registerObject("/org/freedesktop/Notifications", &recorder,
                                                QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fprintf(stderr, "notification_recorder: cannot serve on the session bus\n");
        return 1;
    }
    return app.exec();
}

#include "NotificationRecorder.moc"
