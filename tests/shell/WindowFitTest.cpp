// Every window and dialog, opened as a user opens them, at the screen's dots per inch and
// with each common desktop font: no text may be cut off, no child may stick out of its
// parent, and no window may reach beyond the screen.
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "monitors/TaskMonitor.h"
#include "shell/ApplicationSetup.h"
#include "shell/MainForm.h"
#include "shell/Scaling.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/WindowFit.h"
#include "support/WindowTestSupport.h"

namespace {

// The screen's dots per inch this run is meant to have: the test's name says it too.
int ExpectedDpi()
{
    return qEnvironmentVariableIntValue("VELMO_TEST_DPI");
}

// A mailer folder after a day's work, every task in a session, and a profile that opens
// one monitor of each type.
struct TMailerFolder {
    TTempDir Dir;

    TMailerFolder()
    {
        const TProcessResult sim =
            RunProcess(TBSIM_PATH,
                       {"--folder", Dir.Folder(), "--create", "--history-day", "--busy", "--seed", "3", "--tasks", "1-4",
                        "--steps", "12", "--rate", "1000"},
                       {"LANG=C.UTF-8"});
        if (sim.ExitCode != 0)
            qFatal("tbsim: %s", sim.Errors.c_str());
        const std::string d = Dir.Folder();
        WriteText(Dir.Path() / "FIT.MPR", "[Profile]\nMonitorCount=5\n[Monitors]\n"
                                          "1=Standard,0,0,1,1,1,0,0,363,344\n"
                                          "2=SimpleTLB,0,0,1,1,1,380,0,313,169\n"
                                          "3=SimpleTTL,0,0,1,1,1,700,0,107,55\n"
                                          "32766=HistMon,0,0,1,1,1,0,360,900,190," +
                                              d + "INBOUND.HIS\n32767=HistMon,0,0,1,1,1,0,560,900,190," + d +
                                              "OUTBOUND.HIS\n");
        WriteSettings("[Directories]\nDatabase=" + d + "\nHistory=" + d + "\n[Profiles]\nDefault=" + d +
                      "FIT.MPR\n");
    }
};

QString Joined(const QStringList& problems)
{
    return problems.join(QStringLiteral("\n  "));
}

} // namespace

class TWindowFitTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TMailerFolder> Folder;
    std::unique_ptr<TMainForm> Form;
    QString FontName;

    QStringList Problems;

    // Opens the dialog that `command` shows, checks it, runs `inside` on it and closes it.
    void CheckDialog(QAction& command, const QString& name, const std::function<void(QWidget&)>& inside = {})
    {
        QStringList& problems = Problems;
        WhenModalOpens([&](QWidget& dialog) {
            if (!QTest::qWaitForWindowExposed(&dialog))
                problems << QStringLiteral("never shown");
            problems << FitProblems(dialog);
            SaveScreenshot(dialog, name + QLatin1Char('-') + FontName);
            if (inside)
                inside(dialog);
            dialog.close();
        });
        command.trigger();
    }

    QAction& Command(const char* name) { return Child<QAction>(*Form, name); }

private slots:
    void initTestCase()
    {
        SetUpApplication();
        QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()), ExpectedDpi());
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
        QCOMPARE(int(ScreenPixelsPerInch), ExpectedDpi());
    }

    void init()
    {
        QFETCH(QString, family);
        FontName = family.isEmpty() ? QStringLiteral("default") : family.section(' ', 0, 0).toLower();
        static const QFont desktopFont = QApplication::font();
        QFont font = desktopFont;
        if (!family.isEmpty()) {
            QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family + " is not installed"));
            font = QFont(family, 10);
        }
        QApplication::setFont(font);
        SetUpApplication();
        Folder = std::make_unique<TMailerFolder>();
        Form = std::make_unique<TMainForm>();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        // Two ticks: every monitor has read its task or its file.
        QTest::qWait(1100);
        QCOMPARE(Form->Monitors().size(), 5);
    }

    void cleanup()
    {
        Form.reset();
        Folder.reset();
    }

    // A failed init skips cleanup; the windows must go before the application.
    void cleanupTestCase() { cleanup(); }

    void Windows_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("desktop default") << QString();
        QTest::newRow("DejaVu Sans") << QStringLiteral("DejaVu Sans");
        QTest::newRow("Noto Sans") << QStringLiteral("Noto Sans");
        QTest::newRow("Liberation Sans") << QStringLiteral("Liberation Sans");
    }

    // The main window with one monitor of each type in it, then every dialog.
    void Windows()
    {
        Problems = FitProblems(*Form);
        SaveScreenshot(*Form, QStringLiteral("main-") + FontName);
        // Each monitor on its own, brought to the front.
        for (TaskMonitor* monitor : Form->Monitors()) {
            Child<QMdiArea>(*Form, "MdiArea").setActiveSubWindow(monitor);
            SaveScreenshot(*monitor, QStringLiteral("monitor-type%1-%2").arg(monitor->FetchTaskType()).arg(FontName));
        }

        CheckDialog(Command("TaskNewItem"), QStringLiteral("new-task-monitor"));
        CheckDialog(Command("HelpAboutItem"), QStringLiteral("about"));
        CheckDialog(Command("FilePropertiesItem"), QStringLiteral("properties"), [this](QWidget& dialog) {
            auto& pages = Child<QTabWidget>(dialog, "nbMonitors");
            QStringList& problems = Problems;
            for (int page = 1; page < pages.count(); ++page) {
                pages.setCurrentIndex(page);
                QTest::qWait(20);
                problems << FitProblems(dialog);
                SaveScreenshot(dialog, QStringLiteral("properties-%1-%2").arg(page).arg(FontName));
            }
            pages.setCurrentIndex(0);
            WhenModalOpens(
                [&problems, this](QWidget& browser) {
                    if (!QTest::qWaitForWindowExposed(&browser))
                        problems << QStringLiteral("never shown");
                    QTest::qWait(200);
                    problems << FitProblems(browser);
                    SaveScreenshot(browser, QStringLiteral("directory-browser-") + FontName);
                    browser.close();
                },
                &dialog);
            Child<QPushButton>(dialog, "btnHistPathBrowser").click();
        });
        Problems.removeDuplicates();
        QVERIFY2(Problems.isEmpty(), qPrintable("\n  " + Joined(Problems)));
    }
};

int main(int argc, char* argv[])
{
    TWindowFitTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "WindowFitTest.moc"
