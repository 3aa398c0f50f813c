#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QWidget;

// The local socket one running copy of velmo listens on: one per user and per display, in
// $XDG_RUNTIME_DIR or else in a folder of the user's own under the temporary folder. Empty
// when that folder cannot be made safe: the copy then runs without being findable.
[[nodiscard]] QString InstanceServerName();

// `folder` as a socket folder nobody else can reach: made with mode 0700 when missing, and
// taken only when it is a real folder (not a link) owned by this user with no access for
// others. A folder of the user's own with looser bits is tightened first.
[[nodiscard]] bool MakePrivateFolder(const QString& folder);

// True when the process at the other end of a connected local socket runs as this user.
[[nodiscard]] bool PeerIsThisUser(qintptr socketDescriptor);

// Finds a copy of velmo that already runs for this user on this display, or becomes that
// copy for the ones started later.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    explicit TSingleInstance(QString serverName, QObject* parent = nullptr);

    // True when another copy answered and was asked to come forward: this copy should end.
    // Otherwise this copy listens for later ones.
    [[nodiscard]] bool ActivatePreviousInstance();

signals:
    // A later copy asked this one to come forward.
    void ActivationRequested();

private:
    [[nodiscard]] bool AskRunningCopy() const;
    void Listen();
    void AcceptConnections();

    QString ServerName;
    QLocalServer Server;
};

// Restores `window` when minimized, raises and activates it, then puts its open modal
// dialog, if any, on top.
void BringToFront(QWidget& window);
