#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "activity/ActivityLayout.h"
#include "monitors/TaskMonitor.h"
#include "shell/MainForm.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace {

// The folder the test program's /I switch names; main() makes it.
std::filesystem::path IniFolder;

QStringList Messages(const TaskMonitor& monitor)
{
    QStringList texts;
    const auto& list = Child<QListWidget>(monitor, "MonMsgs");
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text().section(' ', 1);
    return texts;
}

} // namespace

// The real main window polling a real database that the real tbpost changes.
class TEndToEndTest : public QObject {
    Q_OBJECT

private:
    TTempDir Database;

    std::unique_ptr<TMainForm> Start()
    {
        auto form = std::make_unique<TMainForm>();
        form->resize(900, 700);
        form->show();
        return form;
    }

    TaskMonitor& NewStandardMonitor(TMainForm& form, const char* task)
    {
        WhenModalOpens([task](QWidget& dialog) {
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), task);
            QTest::keyClick(&Child<QLineEdit>(dialog, "EdtTaskNum"), Qt::Key_Return);
        });
        Child<QAction>(form, "TaskNewItem").trigger();
        if (form.Monitors().size() != 1)
            throw std::runtime_error("no monitor was created");
        return *form.Monitors().front();
    }

    int Tbpost(const std::vector<std::string>& args) const
    {
        std::vector<std::string> full{Database.Folder()};
        full.insert(full.end(), args.begin(), args.end());
        return RunProcess(TBPOST_PATH, full, {"TASK=7", "LANG=C.UTF-8"}).ExitCode;
    }

private slots:
    void init()
    {
        WriteEmptyDatabase(Database.Path() / "ACTMONDB.TB", ActivityFileSize);
        std::ofstream(IniFolder / "TBVELMO.INI", std::ios::trunc)
            << "[Directories]\nDatabase=" << Database.Folder() << "\n[Options]\nDefaultMT=Standard\n";
    }

    void StandardMonitorFollowsTbpost()
    {
        auto form = Start();
        TaskMonitor& monitor = NewStandardMonitor(*form, "7");
        QCOMPARE(monitor.windowTitle(), QString("[7  ] * Monitoring started"));
        QCOMPARE(monitor.FetchTaskType(), std::int16_t{0});

        QCOMPARE(Tbpost({"START", "Packer_2.1", "Packing_mail"}), 0);
        QTRY_COMPARE(monitor.windowTitle(), QString("[7  ] * Packer 2.1"));
        QTRY_COMPARE(Messages(monitor), (QStringList{"Monitoring started", ">>> Packer 2.1", "Packing mail"}));
        QCOMPARE(Child<QLabel>(monitor, "ActBrief").text(), QString("Packer 2.1"));

        QCOMPARE(Tbpost({"STOP"}), 0);
        QTRY_COMPARE(monitor.windowTitle(), QString("[7  ] * Inactive"));
        QCOMPARE(Messages(monitor).mid(3), (QStringList{"<<< Packer 2.1", "Inactive"}));
    }

    void DatabaseCutShortStopsTheMonitor()
    {
        auto form = Start();
        TaskMonitor& monitor = NewStandardMonitor(*form, "7");
        std::filesystem::resize_file(Database.Path() / "ACTMONDB.TB", 2000);
        QTRY_COMPARE(monitor.windowTitle(), QString("[7  ] * No database access!"));
        // The clock is set before the index is read, so the asterisk comes one tick later.
        QTRY_VERIFY(Child<QLabel>(*form, "CurrentTime").text().endsWith('*'));
        QVERIFY(!monitor.FetchEnabled());
        QCOMPARE(Messages(monitor).last(), QString("No database access!"));
    }
};

int main(int argc, char* argv[])
{
    TTempDir iniFolder;
    IniFolder = iniFolder.Path();
    std::string iniSwitch = "/I" + iniFolder.Folder();
    std::vector<char*> appArgs(argv, argv + argc);
    appArgs.push_back(iniSwitch.data());
    int appArgc = static_cast<int>(appArgs.size());
    appArgs.push_back(nullptr);
    QApplication app(appArgc, appArgs.data());
    TEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EndToEndTest.moc"
