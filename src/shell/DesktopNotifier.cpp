/*
 * Sends each notification to the desktop's service over D-Bus and goes on without waiting for the
 * answer. If the bus is not connected, or the answer comes back as an error, the same texts go to
 * the tray icon instead. A signal tells which of the two ways worked; when the tray icon is absent
 * or hidden as well, the notification is dropped without one.
 */
#include "DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QSystemTrayIcon>
#include <QVariantMap>
#include <utility>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString ObjectPath = QStringLiteral("/org/freedesktop/Notifications");
// The service's own default: each desktop decides how long a notification stays.
constexpr int ServerTimeout = -1;

} // namespace

TDesktopNotifier::TDesktopNotifier(QDBusConnection bus, QSystemTrayIcon* tray, QObject* parent)
    : QObject(parent), Bus(std::move(bus)), Tray(tray)
{
}

void TDesktopNotifier::Notify(const TNotification& notification)
{
    const QString summary = QString::fromStdString(notification.Summary);
    const QString body = QString::fromStdString(notification.Body);
    if (!Bus.isConnected()) {
        ShowInTray(summary, body);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, ObjectPath, Service, QStringLiteral("Notify"));
    // The argument types must match the service's signature, hence the explicit uint; its 0 means
    // that no earlier notification is replaced.
    call << QStringLiteral("Tollbrook Activity Monitor") << uint{0} << QString() << summary << body << QStringList()
         << QVariantMap() << ServerTimeout;
    // As a child of the notifier, a watcher still waiting is deleted with it, so no late reply
    // reaches a deleted object.
    auto* watcher = new QDBusPendingCallWatcher(Bus.asyncCall(call), this);
    // The texts are captured by value because the reply arrives after Notify has returned.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, summary, body](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<uint> reply = *done;
        if (reply.isError())
            ShowInTray(summary, body);
        else
            emit Delivered(reply.value());
        done->deleteLater();
    });
}

void TDesktopNotifier::ShowInTray(const QString& summary, const QString& body)
{
    // A hidden tray icon shows no messages.
    if (!Tray || !Tray->isVisible())
        return;
    Tray->showMessage(summary, body, QSystemTrayIcon::Information);
    emit ShownInTray(summary, body);
}
