#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "shell/NotificationGate.h"

class QSystemTrayIcon;

// Sends notifications to the desktop's notification service (org.freedesktop.Notifications
// on the session bus). Where no service takes them, the tray icon shows them as balloon
// messages, if it is shown at all. Calls never wait for the service, so a slow one cannot
// hold up the ticks.
class TDesktopNotifier : public QObject {
    Q_OBJECT

public:
    // `tray` may be absent.
    TDesktopNotifier(QDBusConnection bus, QSystemTrayIcon* tray, QObject* parent = nullptr);

    void Notify(const TNotification& notification);

signals:
    // The service took a notification and gave it this number.
    void Delivered(uint id);
    // The service is missing or refused it: the tray icon showed it instead.
    void ShownInTray(const QString& summary, const QString& body);

private:
    void ShowInTray(const QString& summary, const QString& body);

    QDBusConnection Bus;
    QSystemTrayIcon* Tray;
};
