#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QWidget;

// The local socket one running copy of velmo listens on: one per user and per display.
[[nodiscard]] QString InstanceServerName();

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
