#include "shell/SingleInstance.h"

#include <QApplication>
#include <QDialog>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace {

// A socket file as a copy that crashed leaves it: bound once, nobody listening.
void LeaveStaleSocket(const std::string& path)
{
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    QVERIFY(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    ::close(socketFd);
}

struct stat FileStatus(const QString& path)
{
    struct stat info {};
    ::stat(path.toLocal8Bit().constData(), &info);
    return info;
}

// Answers only while a copy listens; a stale socket file refuses.
bool SomeoneListens(const QString& serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    return socket.waitForConnected(100);
}

} // namespace

class TSingleInstanceTest : public QObject {
    Q_OBJECT

private:
    // One desktop session: what the real program sees of its user and display.
    struct TSession {
        TTempDir Home;
        TTempDir Runtime;
        TTempDir Settings;

        TSession() { std::filesystem::permissions(Runtime.Path(), std::filesystem::perms::owner_all); }

        // The server name the program computes for `display` in this session.
        [[nodiscard]] QString ServerName(const QString& display) const
        {
            qputenv("XDG_RUNTIME_DIR", Runtime.Folder().c_str());
            qputenv("DISPLAY", display.toLocal8Bit());
            qunsetenv("WAYLAND_DISPLAY");
            return InstanceServerName();
        }

        [[nodiscard]] std::unique_ptr<QProcess> Start(const QString& display) const
        {
            auto copy = std::make_unique<QProcess>();
            QProcessEnvironment environment;
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            environment.insert("HOME", QString::fromStdString(Home.Folder()));
            environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(Runtime.Folder()));
            environment.insert("DISPLAY", display);
            copy->setProcessEnvironment(environment);
            copy->start(VELMO_PATH, {QString::fromStdString("/I" + Settings.Folder())});
            copy->waitForStarted();
            return copy;
        }
    };

    static void End(QProcess& copy)
    {
        copy.kill();
        copy.waitForFinished();
    }

private slots:
    void SecondCopyBringsTheFirstForwardAndEnds()
    {
        TTempDir folder;
        const QString name = QString::fromStdString(folder.Folder() + "velmo");
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDialog dialog(&window);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        window.showMinimized();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        TSingleInstance first(name);
        QVERIFY(!first.ActivatePreviousInstance());
        connect(&first, &TSingleInstance::ActivationRequested, &window, [&window] { BringToFront(window); });
        TSingleInstance second(name);
        QVERIFY(second.ActivatePreviousInstance());

        QTRY_VERIFY(!window.isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    }

    void StaleSocketDoesNotStopANewCopy()
    {
        TTempDir folder;
        const std::string name = folder.Folder() + "velmo";
        LeaveStaleSocket(name);
        QVERIFY(std::filesystem::exists(name));

        TSingleInstance fresh(QString::fromStdString(name));
        QVERIFY(!fresh.ActivatePreviousInstance());
        TSingleInstance later(QString::fromStdString(name));
        QVERIFY(later.ActivatePreviousInstance());
    }

    void RealProgramRunsOncePerUserAndDisplay()
    {
        const TSession session;
        const QString serverName = session.ServerName(":7");
        const auto first = session.Start(":7");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(serverName), 10000);
        // Other users may not even connect.
        QCOMPARE(FileStatus(serverName).st_mode & (S_IRWXG | S_IRWXO), 0u);

        const auto second = session.Start(":7");
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);

        // Another display is another desktop, with a copy of its own.
        const QString otherServer = session.ServerName(":8");
        const auto other = session.Start(":8");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(otherServer), 10000);
        QCOMPARE(other->state(), QProcess::Running);

        End(*other);
        End(*first);
    }

    void RealProgramStartsOverTheSocketOfACrashedCopy()
    {
        const TSession session;
        const QString serverName = session.ServerName(":7");
        const auto crashed = session.Start(":7");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(serverName), 10000);
        End(*crashed);
        QVERIFY(QFileInfo::exists(serverName));
        QVERIFY(!SomeoneListens(serverName));

        const auto next = session.Start(":7");
        QTRY_VERIFY_WITH_TIMEOUT(SomeoneListens(serverName), 10000);
        QCOMPARE(next->state(), QProcess::Running);

        const auto later = session.Start(":7");
        QVERIFY(later->waitForFinished(10000));
        QCOMPARE(later->exitCode(), 0);
        QCOMPARE(next->state(), QProcess::Running);
        End(*next);
    }
};

QTEST_MAIN(TSingleInstanceTest)

#include "SingleInstanceTest.moc"
