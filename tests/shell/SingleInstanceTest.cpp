/*
 * Tests how copies of the program find each other through a local socket. ActivatePreviousInstance
 * returns true when a running copy of the same user answers, and false when there is none, in
 * which case the caller itself listens on the name from then on. Some tests do this with objects
 * in one process; the RealProgram tests start the program at VELMO_PATH and watch its socket and
 * its exit. A forked child that changes its user id plays another local user. The socket's name
 * depends on environment variables, so these are set before the name is computed.
 */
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
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace {

// The user other local users run as in these tests.
constexpr uid_t Nobody = 65534;

// The address is zeroed first and the path copied to at most one byte less than sun_path holds, so
// the name stays terminated.
sockaddr_un SocketAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A socket file as a copy that crashed leaves it: bound once, nobody listening.
void LeaveStaleSocket(const std::string& path)
{
    // Closing the descriptor does not remove the file that bind made, and as listen is never
    // called, a connect to it is refused.
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = SocketAddress(path);
    QVERIFY(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    ::close(socketFd);
}

// Another local user: a child process that gives up the superuser's rights for Nobody's.
// The child only makes system calls, then ends with 0 when `act` succeeded.
class TOtherUser {
public:
    template <typename Act>
    explicit TOtherUser(Act act)
    {
        // The child writes to ready[1] and the parent reads from ready[0]; each closes the end it
        // does not use.
        int ready[2];
        if (::pipe(ready) != 0)
            qFatal("no pipe");
        Child = ::fork();
        if (Child == 0) {
            ::close(ready[0]);
            // The group goes first, because after setuid the child would no longer have the right
            // to change it. `act` runs only when both changes succeeded.
            const bool ok = ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0 && act(ready[1]);
            ::_exit(ok ? 0 : 1);
        }
        ::close(ready[1]);
        // The child writes one byte once it is set, or closes the pipe by ending.
        char byte = 0;
        // Gives 1 for the byte and 0 when the child ended without writing. The parent must have
        // closed its own writing end by now, or the second case would block for ever.
        Ready = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    // A copy would wait a second time for the same child.
    TOtherUser(const TOtherUser&) = delete;
    TOtherUser& operator=(const TOtherUser&) = delete;
    // Collects the child if no one has yet, and so blocks until the child has ended.
    ~TOtherUser() { (void)Ended(); }

    [[nodiscard]] bool IsReady() const { return Ready; }
    // Waits for the child; true when what it did succeeded.
    [[nodiscard]] bool Ended()
    {
        // A second call, as from the destructor, returns the kept result without waiting; after a
        // failed fork the result is false.
        if (Child <= 0)
            return Succeeded;
        int status = 0;
        ::waitpid(Child, &status, 0);
        Child = 0;
        // A child killed by a signal counts as failed, as does one that ended with another code
        // than 0.
        Succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return Succeeded;
    }

    static void Signal(int ready)
    {
        const char byte = 1;
        (void)!::write(ready, &byte, 1);
    }

private:
    pid_t Child = 0;
    bool Ready = false;
    bool Succeeded = false;
};

// Another user's server on `path`: it answers one connection, then ends.
bool ServeOnce(const std::string& path, int ready)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = SocketAddress(path);
    if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(server, 1) != 0)
        return false;
    // The superuser reaches it anyway; the mode lets the test's other side connect too.
    ::chmod(path.c_str(), 0777);
    // Sent only after listen, so a parent that sees IsReady can connect at once. On the failure
    // above nothing is sent, and the closing pipe makes IsReady false.
    TOtherUser::Signal(ready);
    // Blocks until someone connects, so Ended() on this child returns only after a connection has
    // been made.
    const int connection = ::accept(server, nullptr, nullptr);
    ::close(connection);
    ::close(server);
    return connection >= 0;
}

// Another user connects to `path` and leaves the connection waiting.
bool ConnectOnce(const std::string& path, int ready)
{
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = SocketAddress(path);
    // On a local stream socket connect succeeds once the connection is queued, before the server
    // accepts it, so the child can end while the other side has not looked yet.
    const bool connected = ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Sent whether or not the connect succeeded; the outcome is told by the return value and thus
    // by Ended().
    TOtherUser::Signal(ready);
    return connected;
}

// Mode 01777, as /tmp usually has: anyone may create entries, but the sticky bit keeps ordinary
// users from removing those of others.
void OpenToEveryone(const std::filesystem::path& folder)
{
    std::filesystem::permissions(folder, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
}

struct stat FileStatus(const QString& path)
{
    // Zeroed, so a path that does not exist gives mode 0 instead of chance values. stat follows
    // links, so for a link this is the target's status.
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

        // Mode 0700, which the XDG rules demand of a runtime folder.
        TSession() { std::filesystem::permissions(Runtime.Path(), std::filesystem::perms::owner_all); }

        // The server name the program computes for `display` in this session.
        [[nodiscard]] QString ServerName(const QString& display) const
        {
            // InstanceServerName runs in this process, so the test's own environment gets the
            // runtime folder and display that Start gives the copy. If the two differed, the test
            // would watch another socket than the copy's.
            qputenv("XDG_RUNTIME_DIR", Runtime.Folder().c_str());
            qputenv("DISPLAY", display.toLocal8Bit());
            qunsetenv("WAYLAND_DISPLAY");
            return InstanceServerName();
        }

        // The environment is built from nothing, so no variable of the test's own session, such as
        // WAYLAND_DISPLAY, reaches the copy.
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
        // A kill gives the copy no chance to tidy up, so its socket file stays behind; the test of
        // the crashed copy relies on this.
        copy.kill();
        copy.waitForFinished();
    }

    static void SkipUnlessSuperuser()
    {
        if (::geteuid() != 0)
            QSKIP("acting as another local user needs the superuser");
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
        // The window is minimised under an open dialog and another window is active, so coming
        // forward takes both restoring and activating.
        window.showMinimized();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        TSingleInstance first(name);
        // Must come before the second copy's call: finding nobody, this one becomes the listener.
        QVERIFY(!first.ActivatePreviousInstance());
        connect(&first, &TSingleInstance::ActivationRequested, &window, [&window] { BringToFront(window); });
        TSingleInstance second(name);
        QVERIFY(second.ActivatePreviousInstance());

        // The request reaches the first copy only when the event loop runs, hence the retrying
        // checks. In the end the dialog must be active, not the window it blocks.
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
        // The file is there but nobody answers, so the new copy takes over the name; the later
        // copy then proves that it really listens.
        QVERIFY(!fresh.ActivatePreviousInstance());
        TSingleInstance later(QString::fromStdString(name));
        QVERIFY(later.ActivatePreviousInstance());
    }

    void WithoutRuntimeFolderTheSocketLiesInAFolderOfTheUsersOwn()
    {
        TTempDir shared;
        // Without the runtime folder the name falls back to a folder under TMPDIR, which is unset
        // again once the name is computed.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", shared.Path().c_str());
        qputenv("DISPLAY", ":7");
        const QString name = InstanceServerName();
        qunsetenv("TMPDIR");

        const std::filesystem::path own = shared.Path() / ("velmo-" + std::to_string(::geteuid()));
        // For user 1000 this is velmo-1000/velmo-1000-:7 below the shared folder.
        QCOMPARE(name, QString::fromStdString((own / ("velmo-" + std::to_string(::geteuid()) + "-:7")).string()));
        const struct stat status = FileStatus(QString::fromStdString(own.string()));
        QVERIFY(S_ISDIR(status.st_mode));
        // The mask 07777 takes in the set-id and sticky bits too, so the mode must be exactly
        // 0700.
        QCOMPARE(status.st_mode & 07777, static_cast<mode_t>(S_IRWXU));
        QCOMPARE(status.st_uid, ::geteuid());
    }

    // Each row names what lies at the folder's path beforehand and whether MakePrivateFolder must
    // accept it.
    void PrivateFolderIsTakenOnlyWhenNobodyElseCanReachIt_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("taken");
        QTest::newRow("missing: made") << "missing" << true;
        QTest::newRow("own, private") << "own 0700" << true;
        QTest::newRow("own, open to all: tightened") << "own 0777" << true;
        QTest::newRow("a link to an own folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
    }
    void PrivateFolderIsTakenOnlyWhenNobodyElseCanReachIt()
    {
        QFETCH(QString, before);
        QFETCH(bool, taken);
        TTempDir shared;
        const std::filesystem::path folder = shared.Path() / "velmo-1000";
        namespace fs = std::filesystem;
        // The row "missing" matches no branch, so nothing is made and the call has to create the
        // folder itself.
        if (before.startsWith("own")) {
            fs::create_directory(folder);
            fs::permissions(folder, before.endsWith("0777") ? fs::perms::all : fs::perms::owner_all);
        } else if (before == "link") {
            fs::create_directory(shared.Path() / "elsewhere");
            fs::create_directory_symlink(shared.Path() / "elsewhere", folder);
        } else if (before == "file") {
            WriteText(folder, "");
        }

        QCOMPARE(MakePrivateFolder(QString::fromStdString(folder.string())), taken);
        // Holds for the row "own 0777" as well: accepting such a folder includes narrowing it to
        // 0700.
        if (taken)
            QCOMPARE(FileStatus(QString::fromStdString(folder.string())).st_mode & 07777,
                     static_cast<mode_t>(S_IRWXU));
    }

    void FolderOfAnotherUserIsNotTaken()
    {
        SkipUnlessSuperuser();
        TTempDir shared;
        const std::filesystem::path folder = shared.Path() / "velmo-0";
        std::filesystem::create_directory(folder);
        // Together with mode 0700 below, this leaves the owner as the one thing wrong with the
        // folder.
        QVERIFY(::chown(folder.c_str(), Nobody, Nobody) == 0);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);

        QVERIFY(!MakePrivateFolder(QString::fromStdString(folder.string())));
        // Even the superuser, who could change the owner, must leave the folder as it was.
        QCOMPARE(FileStatus(QString::fromStdString(folder.string())).st_uid, Nobody);
    }

    void ServerOfAnotherUserIsNoRunningCopy()
    {
        SkipUnlessSuperuser();
        TTempDir shared;
        OpenToEveryone(shared.Path());
        const std::string name = (shared.Path() / "velmo").string();
        TOtherUser other([&name](int ready) { return ServeOnce(name, ready); });
        QVERIFY(other.IsReady());

        TSingleInstance mine(QString::fromStdString(name));
        // False although a server answers at the name, because it runs as another user.
        QVERIFY(!mine.ActivatePreviousInstance());
        // True only if the other server accepted a connection, so the refusal came after a real
        // contact and not from a failed connect.
        QVERIFY(other.Ended());
        // This copy took the name over and answers its own user's copies.
        TSingleInstance later(QString::fromStdString(name));
        QVERIFY(later.ActivatePreviousInstance());
    }

    void ConnectionOfAnotherUserIsRefused()
    {
        SkipUnlessSuperuser();
        TTempDir shared;
        OpenToEveryone(shared.Path());
        const QString name = QString::fromStdString((shared.Path() / "velmo").string());
        TSingleInstance first(name);
        QVERIFY(!first.ActivatePreviousInstance());
        // Opens the socket to all, so the other user's connect gets through and the refusal must
        // rest on who is connecting.
        QVERIFY(::chmod(name.toLocal8Bit().constData(), 0777) == 0);
        int requests = 0;
        connect(&first, &TSingleInstance::ActivationRequested, this, [&requests] { ++requests; });

        TOtherUser other([&name](int ready) { return ConnectOnce(name.toStdString(), ready); });
        // The event loop has not run since the connect, so that connection is still waiting when
        // this user's own arrives.
        QVERIFY(other.Ended());
        // Both connections wait together; only this user's asks the copy forward.
        TSingleInstance mine(name);
        QVERIFY(mine.ActivatePreviousInstance());
        QTRY_COMPARE(requests, 1);
        // A second request might come late; the extra 100 ms let it show up before the count is
        // checked again.
        QTest::qWait(100);
        QCOMPARE(requests, 1);
    }

    void RealProgramRunsOncePerUserAndDisplay()
    {
        const TSession session;
        const QString serverName = session.ServerName(":7");
        const auto first = session.Start(":7");
        // The socket file is the sign that the first copy has set up its server; a second copy
        // started earlier might find nobody.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(serverName), 10000);
        // Other users may not even connect.
        QCOMPARE(FileStatus(serverName).st_mode & (S_IRWXG | S_IRWXO), 0u);

        const auto second = session.Start(":7");
        QVERIFY(second->waitForFinished(10000));
        // The second copy must end by itself with code 0, having found the first, which keeps
        // running.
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

    void RealProgramStartsThoughAnotherUserHoldsItsFolder()
    {
        SkipUnlessSuperuser();
        TTempDir shared;
        OpenToEveryone(shared.Path());
        // The folder and socket that the program will work out for itself under TMPDIR; for user 0
        // they are velmo-0 and velmo-0/velmo-0-:7.
        const std::string own = (shared.Path() / ("velmo-" + std::to_string(::geteuid()))).string();
        const std::string taken = own + "/velmo-" + std::to_string(::geteuid()) + "-:7";
        TOtherUser other([&own, &taken](int ready) {
            // mkdir's mode is cut by the umask, so chmod sets it again. The folder must exist
            // before ServeOnce can bind in it.
            return ::mkdir(own.c_str(), 0777) == 0 && ::chmod(own.c_str(), 0777) == 0 && ServeOnce(taken, ready);
        });
        QVERIFY(other.IsReady());

        TTempDir home;
        TTempDir settings;
        QProcess copy;
        // XDG_RUNTIME_DIR is left out, which sends the copy to the folder under TMPDIR that the
        // other user already holds.
        QProcessEnvironment environment;
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", QString::fromStdString(home.Folder()));
        environment.insert("TMPDIR", QString::fromStdString(shared.Path().string()));
        environment.insert("DISPLAY", ":7");
        copy.setProcessEnvironment(environment);
        copy.start(VELMO_PATH, {QString::fromStdString("/I" + settings.Folder())});
        QVERIFY(copy.waitForStarted());
        // A copy that took the other user's server for its own would end at once.
        QVERIFY(!copy.waitForFinished(2000));
        QCOMPARE(copy.state(), QProcess::Running);
        End(copy);
        // Lets the other user's server end.
        QLocalSocket last;
        last.connectToServer(QString::fromStdString(taken));
        QVERIFY(last.waitForConnected(1000));
        QVERIFY(other.Ended());
    }

    void RealProgramStartsOverTheSocketOfACrashedCopy()
    {
        const TSession session;
        const QString serverName = session.ServerName(":7");
        const auto crashed = session.Start(":7");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(serverName), 10000);
        End(*crashed);
        // Sets the scene: the file is still there, but no one listens on it.
        QVERIFY(QFileInfo::exists(serverName));
        QVERIFY(!SomeoneListens(serverName));

        const auto next = session.Start(":7");
        // The file exists already, so its presence says nothing here; only a connection shows that
        // the new copy has taken over the name.
        QTRY_VERIFY_WITH_TIMEOUT(SomeoneListens(serverName), 10000);
        QCOMPARE(next->state(), QProcess::Running);

        // One more copy must end at once, which shows that the name taken over works as after an
        // ordinary start.
        const auto later = session.Start(":7");
        QVERIFY(later->waitForFinished(10000));
        QCOMPARE(later->exitCode(), 0);
        QCOMPARE(next->state(), QProcess::Running);
        End(*next);
    }
};

// Makes a main function that creates the application object and runs the private slots as tests.
// The include after it is needed because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_MAIN(TSingleInstanceTest)

#include "SingleInstanceTest.moc"
