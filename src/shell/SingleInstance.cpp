#include "SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QWidget>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int ConnectTimeoutMs = 1000;
constexpr mode_t PrivateMode = S_IRWXU;

// The folder of the socket: the session's own runtime folder, or one of the user's own in
// the shared temporary folder, where anyone could otherwise take the socket's name first.
QString SocketFolder()
{
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeFolder.isEmpty())
        return runtimeFolder;
    const QString own = QDir::tempPath() + QStringLiteral("/velmo-%1").arg(geteuid());
    return MakePrivateFolder(own) ? own : QString();
}

} // namespace

QString InstanceServerName()
{
    const QString folder = SocketFolder();
    if (folder.isEmpty())
        return {};
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
    QString name = QStringLiteral("velmo-%1-%2").arg(geteuid()).arg(display);
    // A Wayland display may be given as a path.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return folder + QLatin1Char('/') + name;
}

bool MakePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), PrivateMode) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        return false;
    return (status.st_mode & 07777) == PrivateMode || ::chmod(path.constData(), PrivateMode) == 0;
}

bool PeerIsThisUser(qintptr socketDescriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == geteuid();
}

TSingleInstance::TSingleInstance(QString serverName, QObject* parent)
    : QObject(parent), ServerName(std::move(serverName))
{
    Server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&Server, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnections);
}

bool TSingleInstance::ActivatePreviousInstance()
{
    if (ServerName.isEmpty())
        return false;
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
    // A server of another user is no copy of ours, whatever its name.
    const bool ours = PeerIsThisUser(socket.socketDescriptor());
    socket.disconnectFromServer();
    return ours;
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
        const bool ours = PeerIsThisUser(socket->socketDescriptor());
        socket->close();
        socket->deleteLater();
        if (ours)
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
