#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

namespace {

QString Config(const std::filesystem::path& folder)
{
    return QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
        .arg(QString::fromStdString(folder.string()));
}

} // namespace

TPrivateBus::TPrivateBus()
{
    const std::filesystem::path config = Dir.Path() / "bus.conf";
    WriteText(config, Config(Dir.Path()).toStdString());
    Daemon.start("dbus-daemon", {"--config-file=" + QString::fromStdString(config.string()), "--nofork",
                                 "--print-address=1"});
    if (!Daemon.waitForStarted(5000))
        return;
    const QDeadlineTimer deadline(5000);
    while (!Daemon.canReadLine() && !deadline.hasExpired())
        Daemon.waitForReadyRead(100);
    FAddress = QString::fromUtf8(Daemon.readLine()).trimmed();
    ConnectionName = "test-bus-" + FAddress;
    QDBusConnection::connectToBus(FAddress, ConnectionName);
}

TPrivateBus::~TPrivateBus()
{
    for (const auto& program : Programs) {
        program->terminate();
        program->waitForFinished(5000);
    }
    if (!ConnectionName.isEmpty())
        QDBusConnection::disconnectFromBus(ConnectionName);
    Daemon.terminate();
    Daemon.waitForFinished(5000);
}

QDBusConnection TPrivateBus::Connection() const
{
    return QDBusConnection(ConnectionName);
}

bool TPrivateBus::WaitForName(const QString& name) const
{
    const QDBusConnection bus = Connection();
    if (!bus.isConnected())
        return false;
    const QDeadlineTimer deadline(5000);
    while (!bus.interface()->isServiceRegistered(name).value()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

QProcess& TPrivateBus::StartOnBus(const QString& program, const QStringList& args, QProcessEnvironment environment)
{
    QProcess& process = *Programs.emplace_back(std::make_unique<QProcess>());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", FAddress);
    process.setProcessEnvironment(environment);
    process.start(program, args);
    process.waitForStarted(5000);
    return process;
}

QProcess* StartNotificationRecorder(TPrivateBus& bus, const QString& recorder, const std::filesystem::path& log)
{
    if (bus.Address().isEmpty())
        return nullptr;
    QProcess& process = bus.StartOnBus(recorder, {QString::fromStdString(log.string())});
    const bool serves = process.state() == QProcess::Running &&
                        bus.WaitForName(QStringLiteral("org.freedesktop.Notifications"));
    return serves ? &process : nullptr;
}

QStringList RecordedNotifications(const std::filesystem::path& log)
{
    QFile file(QString::fromStdString(log.string()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}
