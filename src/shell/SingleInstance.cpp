#include "SingleInstance.h"

#include <QApplication>
#include <QLocalSocket>
#include <QWidget>
#include <unistd.h>
#include <utility>

namespace {

constexpr int ConnectTimeoutMs = 1000;

} // namespace

QString InstanceServerName()
{
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    QString name = QStringLiteral("velmo-%1-%2").arg(getuid()).arg(display);
    // A Wayland display may be given as a path.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtimeFolder.isEmpty() ? name : runtimeFolder + QLatin1Char('/') + name;
}

TSingleInstance::TSingleInstance(QString serverName, QObject* parent)
    : QObject(parent), ServerName(std::move(serverName))
{
    Server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&Server, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnections);
}

bool TSingleInstance::ActivatePreviousInstance()
{
    if (AskRunningCopy())
        return true;
    Listen();
    return false;
}

bool TSingleInstance::AskRunningCopy() const
{
    // The connection itself is the request.
    QLocalSocket socket;
    socket.connectToServer(ServerName);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

void TSingleInstance::Listen()
{
    // Nobody answered, so a socket file left by a copy that crashed is stale.
    QLocalServer::removeServer(ServerName);
    // When even this fails the copy runs on without being findable, as two copies would.
    Server.listen(ServerName);
}

void TSingleInstance::AcceptConnections()
{
    while (QLocalSocket* socket = Server.nextPendingConnection()) {
        socket->close();
        socket->deleteLater();
        emit ActivationRequested();
    }
}

void BringToFront(QWidget& window)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.raise();
    window.activateWindow();
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog && dialog != &window) {
        dialog->raise();
        dialog->activateWindow();
    }
}
