#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <vector>

#include "support/TempDir.h"

// A session bus of the test's own, never the desktop's: a dbus-daemon with a
// configuration that activates no services, listening in a temporary folder.
class TPrivateBus {
public:
    TPrivateBus();
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;

    // Empty when the daemon did not start.
    [[nodiscard]] const QString& Address() const { return FAddress; }
    // A connection of the test to the bus.
    [[nodiscard]] QDBusConnection Connection() const;
    // Waits up to five seconds for a program to take `name` on the bus.
    [[nodiscard]] bool WaitForName(const QString& name) const;

    // Starts a program with this bus as its session bus; it ends before the bus does.
    QProcess& StartOnBus(const QString& program, const QStringList& args,
                         QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

private:
    TTempDir Dir;
    QProcess Daemon;
    QString FAddress;
    QString ConnectionName;
    std::vector<std::unique_ptr<QProcess>> Programs;
};

// The tests' notification service (`recorder`) on `bus`, writing to `log`, once it serves;
// null when the bus or the service did not come up.
QProcess* StartNotificationRecorder(TPrivateBus& bus, const QString& recorder, const std::filesystem::path& log);
// What the service wrote, one notification a line.
[[nodiscard]] QStringList RecordedNotifications(const std::filesystem::path& log);
