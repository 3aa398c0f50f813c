/*
 * Drives Qt windows from tests by polling with a timer on the event loop, and runs a test object
 * against a settings file kept in a temporary folder.
 */
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

void WhenModalOpens(std::function<void(QWidget&)> action, QWidget* below)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, below] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == below)
            return;
        // Stopped before the action runs, since an action that enters an event loop of its own
        // would otherwise be started again by the next tick.
        timer->stop();
        timer->deleteLater();
        action(*modal);
    });
    timer->start();
}

void LetTheLoopIdle()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

std::filesystem::path IniFolder;

std::filesystem::path IniFileName()
{
    return IniFolder / "TBVELMO.INI";
}

void WriteSettings(const std::string& text)
{
    // A test may have left a folder or a read-only file in its place.
    std::filesystem::remove_all(IniFileName());
    std::ofstream(IniFileName(), std::ios::binary) << text;
}

int RunWithIniFolder(int argc, char* argv[], QObject& test)
{
    TTempDir folder;
    IniFolder = folder.Path();
    std::string iniSwitch = "/I" + folder.Folder();
    std::vector<char*> appArgs(argv, argv + argc);
    appArgs.push_back(iniSwitch.data());
    // Counted before the closing null pointer is added, which argv must have but argc leaves out.
    int appArgc = static_cast<int>(appArgs.size());
    appArgs.push_back(nullptr);
    QApplication app(appArgc, appArgs.data());
    // QTest gets the arguments without the "/I" switch, which it would take for the name of a test
    // function.
    return QTest::qExec(&test, argc, argv);
}
