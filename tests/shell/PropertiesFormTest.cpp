/*
 * Drives the properties dialog with simulated mouse and keyboard input and checks what it shows,
 * what reaches the ini file and the global settings, and how the main window reacts. Each test
 * starts from reset program state, a fresh empty database and a small ini file; most then start a
 * main window, open the dialog and act on it inside a callback. Dialogs block the call that opens
 * them, so the callback is registered first, copies what it sees into local variables, and the
 * checks mostly follow once the dialog has closed.
 */
#include "shell/PropertiesForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "activity/ActivityDB.h"
#include "activity/ActivityLayout.h"
#include "common/ProgramState.h"
#include "monitors/TaskMonitor.h"
#include "shell/IniFile.h"
#include "shell/MainForm.h"
#include "shell/ProgramSettings.h"
#include "support/MessageBoxWatch.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace {




// Opens the file anew at each call, so it sees what the dialog has just written. The default text
// tells an absent key from one with an empty value.
QString IniValue(const char* section, const char* key)
{
    return QString::fromStdString(TIniFile(IniFileName().string()).ReadString(section, key, "(missing)"));
}

// The tests compare the order of the keys as well as their names, which shows where new keys were
// added.
std::vector<std::string> IniKeys(const char* section)
{
    return TIniFile(IniFileName().string()).ReadSection(section);
}

// Reads the raw lines, brackets included, so the order of the sections in the file can be
// compared.
std::vector<std::string> IniSections()
{
    std::vector<std::string> sections;
    std::ifstream in(IniFileName());
    for (std::string line; std::getline(in, line);)
        if (line.starts_with('['))
            sections.push_back(line);
    return sections;
}

QString Native(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QString ClockText(const TMainForm& form)
{
    return Child<QLabel>(form, "CurrentTime").text();
}

// The caption must match in full, with its & mark. If no tab matches, nothing is clicked and the
// page in front stays.
void ShowPage(QWidget& dialog, const QString& caption)
{
    QTabBar& tabs = *Child<QTabWidget>(dialog, "nbMonitors").tabBar();
    for (int i = 0; i < tabs.count(); ++i)
        if (tabs.tabText(i) == caption)
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(i).center());
}

// Near the left edge: a check box or radio button answers only on its box and its text.
void Click(QWidget& dialog, const char* name)
{
    auto& button = Child<QWidget>(dialog, name);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2));
}

// Ctrl+A selects the old text so that the first typed character replaces it. With an empty text
// nothing would be typed and the old content would stay.
void Retype(QWidget& dialog, const char* name, const QString& text)
{
    auto& field = Child<QLineEdit>(dialog, name);
    QTest::mouseClick(&field, Qt::LeftButton);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, text);
}

// The model gives the path without a trailing separator, so callers compare it with Path() and not
// with Folder().
QString ShownFolder(const QWidget& browser)
{
    const auto& list = Child<QTreeView>(browser, "DirList");
    return qobject_cast<const QFileSystemModel*>(list.model())->filePath(list.currentIndex());
}

// What the directory browser did when OK was first refused and then accepted.
struct TBrowsing {
    QString StartFolder;
    QPoint Place;
    QPoint ExpectedPlace;
    // Holds the messages of the first OK only.
    std::vector<TMessageBoxWatch::TSeen> Refusals;
    bool StayedOpen = false;
    bool ClosedOnSecondOK = false;
};

// Presses a browse button of `dialog`; in the browser, clicks OK, then makes the folder
// acceptable and clicks OK again.
TBrowsing BrowseRefusedThenAccepted(QWidget& dialog, const char* button, const std::function<void()>& makeAcceptable)
{
    TBrowsing seen;
    // Must be registered before the button is clicked: that click does not return until the
    // browser has closed.
    WhenModalOpens(
        [&](QWidget& browser) {
            seen.StartFolder = ShownFolder(browser);
            seen.Place = browser.pos();
            const QRect owner = dialog.frameGeometry();
            // The browser's right edge should lie 10 pixels beyond the dialog's, and its top 20
            // below. QRect::right() is one less than left plus width, hence the + 1. With a dialog
            // at x 100, 500 wide, and a browser 300 wide, that is 599 + 1 - 300 + 10 = 310, so the
            // browser ends at 610 against 600.
            seen.ExpectedPlace = {owner.right() + 1 - browser.frameGeometry().width() + 10, owner.top() + 20};
            {
                // The inner block ends the watch before the second click, which keeps the two
                // attempts apart.
                const TMessageBoxWatch watch;
                Click(browser, "OKButton");
                seen.Refusals = watch.Seen();
            }
            seen.StayedOpen = browser.isVisible();
            // The folder changes while the browser is open, so the second OK succeeds only if the
            // browser looks at the disk again.
            makeAcceptable();
            Click(browser, "OKButton");
            seen.ClosedOnSecondOK = !browser.isVisible();
            // A browser left open would keep the click on the browse button from returning, and
            // the test would hang instead of failing.
            if (browser.isVisible())
                browser.close();
        },
        &dialog);
    Click(dialog, button);
    return seen;
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each one. The
// helpers above them are plain static functions and so are not run as tests.
class TPropertiesFormTest : public QObject {
    Q_OBJECT

private:
    static std::unique_ptr<TMainForm> Start()
    {
        auto form = std::make_unique<TMainForm>();
        form->resize(900, 600);
        form->show();
        form->activateWindow();
        // Keys and focus depend on an active window. The failure is thrown because QVERIFY returns
        // without a value and cannot be used in a function that returns one.
        if (!QTest::qWaitForWindowActive(form.get()))
            throw std::runtime_error("the main window did not become active");
        return form;
    }

    // Opens Properties with `open` and runs `use` on it; closes it if `use` did not.
    static void WithProperties(const std::function<void()>& open, const std::function<void(TPropertiesForm&)>& use)
    {
        WhenModalOpens([&use](QWidget& modal) {
            // If another window opens or the dialog does not become active, `use` is skipped. The
            // callers' variables then keep their starting values, which is why those are chosen to
            // fail the later checks.
            if (auto* dialog = qobject_cast<TPropertiesForm*>(&modal); dialog && QTest::qWaitForWindowActive(dialog))
                use(*dialog);
            // Needed for tests that only look at the dialog: `open` returns only after the modal
            // window is gone.
            if (modal.isVisible())
                modal.close();
        });
        open();
    }

    static void WithProperties(TMainForm& form, const std::function<void(TPropertiesForm&)>& use)
    {
        WithProperties([&form] { QTest::mouseClick(&Child<QToolButton>(form, "SpButProperties"), Qt::LeftButton); },
                       use);
    }

    // Goes through the user's own path: Ctrl+N opens a dialog, which is answered with task number
    // 7. The handler is registered before the key is sent because the dialog blocks.
    static void CreateStandardMonitor(TMainForm& form)
    {
        WhenModalOpens([](QWidget& dialog) {
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), "7");
            QTest::mouseClick(&Child<QPushButton>(dialog, "OKButton"), Qt::LeftButton);
        });
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    }

    std::string DatabaseSetting() const { return "[Directories]\nDatabase=" + Database.Folder() + "\n"; }

    // Holds the database that the default settings point to; init writes its file again for each
    // test.
    TTempDir Database;
    // Empty at the start of each test, so it serves as a folder without a database until a test
    // puts files there.
    TTempDir Other;

private slots:
    void init()
    {
        // The reset comes first so that nothing from the previous test remains. The database and
        // the ini file must both exist before a test creates the main window, which reads them.
        ResetProgramState();
        WriteEmptyDatabase(Database.Path() / "ACTMONDB.TB", ActivityFileSize);
        WriteSettings(DatabaseSetting());
    }

    void cleanup()
    {
        // The whole folder is removed and made again because tests leave files of different kinds
        // in it. The TTempDir object itself lives on for the next test.
        std::filesystem::remove_all(Other.Path());
        std::filesystem::create_directory(Other.Path());
    }

    // Follows one full round: a prepared ini file, the values shown from it, edits on several
    // pages, Return to confirm, then a key by key comparison. Keys the dialog does not own, such
    // as Skin, HideBorder and WinPosX, must survive with their values.
    void OpensWithTheSettingsAndWritesTheDialogsKeysOnly()
    {
        // The database folder without its separator: stored with one, the key is not rewritten.
        WriteSettings("[Directories]\nDatabase=" + Database.Path().string() +
                      "\nHistory=/srv/his/\n[Profiles]\nDefault=/p/Day.MPR\n"
                      "[Options]\nDefaultMT=SimpleTLB\nDefaultVerbose=0\nHideBorder=0\nSkin=dark\n[Data]\nWinPosX=5\n");
        auto form = Start();
        QString database;
        QString profile;
        QString history;
        // From here on each variable starts at a value the checks below reject, so a dialog that
        // never opened cannot pass.
        bool profileEditable = true;
        bool databaseEditable = false;
        int page = -1;
        bool okHasFocus = false;
        bool verbose = true;
        bool session = false;
        bool simpleType = false;
        QPoint place;
        const auto open = [&form] {
            QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
            QMenu& fileMenu = Child<QMenu>(*form, "FileMenu");
            // The second key is meant for the menu, so it is sent only once the menu is showing.
            if (QTest::qWaitFor([&fileMenu] { return fileMenu.isVisible(); }))
                QTest::keyClick(&fileMenu, Qt::Key_I);
        };
        // All values are read before the first click, since the clicks below change several of
        // them.
        WithProperties(open, [&](TPropertiesForm& dialog) {
            place = dialog.pos();
            database = Child<QLineEdit>(dialog, "CfgDBPathField").text();
            databaseEditable = Child<QLineEdit>(dialog, "CfgDBPathField").isEnabled();
            profile = Child<QLineEdit>(dialog, "CfgDefProfileField").text();
            profileEditable = Child<QLineEdit>(dialog, "CfgDefProfileField").isEnabled();
            history = Child<QLineEdit>(dialog, "edtDefHistPath").text();
            page = Child<QTabWidget>(dialog, "nbMonitors").currentIndex();
            // The dialog's own focus child: window activation is up to the platform.
            okHasFocus = dialog.focusWidget() == &Child<QPushButton>(dialog, "OKButton");
            verbose = Child<QCheckBox>(dialog, "ChkBoxVerbose").isChecked();
            session = Child<QCheckBox>(dialog, "ChkBoxSession").isChecked();

            ShowPage(dialog, "&Window settings");
            Click(dialog, "ChkRestPos");
            Click(dialog, "ChkHideStatusbar");
            ShowPage(dialog, "&All monitors");
            const QList<QRadioButton*> types = Child<QWidget>(dialog, "grpAllMonDefType").findChildren<QRadioButton*>();
            // DefaultMT=SimpleTLB should select the middle of the three buttons, index 1. The last
            // one, index 2, is clicked afterwards and is expected in the file as SimpleTTL.
            simpleType = types.size() == 3 && types[1]->isChecked();
            Click(dialog, "ChkBoxMini");
            QTest::mouseClick(types.back(), Qt::LeftButton, {}, QPoint(6, types.back()->height() / 2));
            ShowPage(dialog, "Standar&d");
            // Clicks toggle: verbose goes from the stored 0 to 1, while session information,
            // absent from the file and on by default, goes to 0.
            Click(dialog, "ChkBoxVerbose");
            Click(dialog, "ChkBoxSession");
            ShowPage(dialog, "Histor&y");
            Retype(dialog, "edtDefHistPath", "/srv/history");
            // Return is sent to the dialog itself, so this also shows that the key confirms it as
            // the OK button would.
            QTest::keyClick(&dialog, Qt::Key_Return);
        });

        QCOMPARE(place, form->pos() + QPoint(10, 10));
        QCOMPARE(database, Native(Database.Folder()));
        QVERIFY(databaseEditable);
        QCOMPARE(profile, QString("/p/Day.MPR"));
        QVERIFY(!profileEditable);
        QCOMPARE(history, QString("/srv/his/"));
        QCOMPARE(page, 0);
        QVERIFY(okHasFocus);
        QVERIFY(!verbose);
        QVERIFY(session);
        QVERIFY(simpleType);

        // Sections already in the file keep their places, and the one that is new, IniData, is
        // added at the end.
        QCOMPARE(IniSections(),
                 (std::vector<std::string>{"[Directories]", "[Profiles]", "[Options]", "[Data]", "[IniData]"}));
        QCOMPARE(IniKeys("IniData"), std::vector<std::string>{"ConfigVersion"});
        QCOMPARE(IniValue("Directories", "Database"), Native(Database.Path()));
        // Unlike the database folder, the history folder is stored as typed, without an added
        // separator.
        QCOMPARE(IniValue("Directories", "History"), QString("/srv/history"));
        QCOMPARE(IniValue("Profiles", "Default"), QString("/p/Day.MPR"));
        // The four keys that were in the file come first in their old order, then the added ones.
        // Their order is part of the check.
        QCOMPARE(IniKeys("Options"),
                 (std::vector<std::string>{"DefaultMT", "DefaultVerbose", "HideBorder", "Skin", "DefaultMinimized",
                                           "ShowSessionInfo", "RestoreWinPos", "RestoreWinSize", "HideToolbar",
                                           "HideStatusbar", "AutoReopen"}));
        const std::vector<std::pair<const char*, const char*>> options{
            {"DefaultMT", "SimpleTTL"},  {"DefaultVerbose", "1"}, {"HideBorder", "0"},     {"Skin", "dark"},
            {"DefaultMinimized", "1"},   {"ShowSessionInfo", "0"}, {"RestoreWinPos", "1"}, {"RestoreWinSize", "0"},
            {"HideToolbar", "0"},        {"HideStatusbar", "1"},   {"AutoReopen", "0"}};
        for (const auto& [key, value] : options)
            QCOMPARE(IniValue("Options", key), QString(value));
        // The main window was resized and shown, yet confirming the dialog must not add its
        // position or size here.
        QCOMPARE(IniKeys("Data"), std::vector<std::string>{"WinPosX"});

        QCOMPARE(ProgramSettings.DefaultMT, TrafficLightMonitorType);
        QVERIFY(ProgramSettings.DefaultMinimized && ProgramSettings.RestoreWinPos && !ProgramSettings.ShowSessionInfo);
        QCOMPARE(ProgramSettings.HistoryDir, std::string("/srv/history"));
        // The visible effect must agree with the settings: the status bar was chosen to be hidden,
        // the toolbar was not.
        QVERIFY(Child<QLabel>(*form, "Panel1").isHidden());
        QVERIFY(!Child<QFrame>(*form, "SpeedBar").isHidden());
    }

    // The tray icon starts on and error notices start off, so one click on each reverses both. The
    // limit of 45 is only looked at and must be written back unchanged.
    void AlertsPageWritesItsOwnSectionWhenChanged()
    {
        WriteSettings(DatabaseSetting() + "[Alerts]\nStuckMinutes=45\n");
        auto form = Start();
        auto& tray = Child<QSystemTrayIcon>(*form, "TrayIcon");
        QVERIFY(tray.isVisible());
        int shownLimit = 0;
        WithProperties(*form, [&shownLimit](TPropertiesForm& dialog) {
            ShowPage(dialog, "Ale&rts");
            shownLimit = Child<QSpinBox>(dialog, "SpinStuckMinutes").value();
            Click(dialog, "ChkTrayIcon");
            Click(dialog, "ChkNotifyErrors");
            Click(dialog, "OKButton");
        });
        QCOMPARE(shownLimit, 45);
        QCOMPARE(IniSections(), (std::vector<std::string>{"[Directories]", "[Alerts]", "[IniData]", "[Profiles]",
                                                          "[Options]"}));
        QCOMPARE(IniValue("Alerts", "TrayIcon"), QString("0"));
        QCOMPARE(IniValue("Alerts", "NotifyErrors"), QString("1"));
        QCOMPARE(IniValue("Alerts", "StuckMinutes"), QString("45"));
        QVERIFY(!ProgramSettings.Alerts.TrayIcon && ProgramSettings.Alerts.NotifyErrors);
        QVERIFY(!tray.isVisible());
    }

    void CancelChangesNothing()
    {
        auto form = Start();
        // Read after the window has started, so that anything written during start-up is not taken
        // for a change made by the dialog.
        const std::string before = ReadText(IniFileName());
        const TProgramSettings settings = ProgramSettings;
        WithProperties(*form, [](TPropertiesForm& dialog) {
            Retype(dialog, "CfgDBPathField", "/elsewhere");
            ShowPage(dialog, "&Window settings");
            Click(dialog, "ChkHideToolbar");
            Click(dialog, "CancelButton");
        });
        QCOMPARE(ReadText(IniFileName()), before);
        QVERIFY(ProgramSettings == settings);
        QVERIFY(!Child<QFrame>(*form, "SpeedBar").isHidden());
        // The typed folder does not lead the reader away from the database it already has open.
        QVERIFY(DatabaseOpen);
    }

    void TypedDatabaseFolderGetsItsSeparatorAndTheReaderOpensIt()
    {
        // This folder has no database yet, so the reader starts closed and the clock text ends in
        // an asterisk. The test then moves to a good folder and expects both to change.
        WriteSettings("[Directories]\nDatabase=" + Other.Folder() + "\n");
        auto form = Start();
        QVERIFY(!DatabaseOpen);
        QVERIFY(ClockText(*form).endsWith('*'));
        // Created after the start so that only messages from confirming the dialog are counted.
        const TMessageBoxWatch watch;
        WithProperties(*form, [this](TPropertiesForm& dialog) {
            Retype(dialog, "CfgDBPathField", Native(Database.Path()));
            Click(dialog, "OKButton");
        });
        QVERIFY(watch.Seen().empty());
        QCOMPARE(IniValue("Directories", "Database"), Native(Database.Folder()));
        QCOMPARE(ProgramSettings.DatabaseDir, Database.Folder());
        QVERIFY(DatabaseOpen);
        // The clock text follows the reader with a delay, so the check is repeated until it holds
        // or the time runs out.
        QTRY_VERIFY(!ClockText(*form).endsWith('*'));
    }

    // A folder that cannot be opened is still stored: the user gets exactly one message, the old
    // database is closed and the new folder stays in the ini file.
    void FolderWithoutTheDatabaseIsReportedAndKept()
    {
        auto form = Start();
        QVERIFY(DatabaseOpen);
        const TMessageBoxWatch watch;
        WithProperties(*form, [this](TPropertiesForm& dialog) {
            Retype(dialog, "CfgDBPathField", Native(Other.Folder()));
            Click(dialog, "OKButton");
        });
        QTRY_COMPARE(watch.Seen().size(), std::size_t(1));
        QCOMPARE(watch.Seen()[0].Title, QString("Error"));
        QCOMPARE(watch.Seen()[0].Text, QString("Unable to open activity database!"));
        QCOMPARE(watch.Seen()[0].Icon, QMessageBox::Critical);
        QVERIFY(!DatabaseOpen);
        QTRY_VERIFY(ClockText(*form).endsWith('*'));
        QCOMPARE(IniValue("Directories", "Database"), Native(Other.Folder()));
    }

    void UnchangedFolderLeavesAClosedReaderClosed()
    {
        auto form = Start();
        // Cutting the file short makes the running reader close the database by itself, which
        // takes a moment to show.
        std::filesystem::resize_file(Database.Path() / "ACTMONDB.TB", ActivityIndexOffset + 100);
        QTRY_VERIFY(!DatabaseOpen);
        // The file is whole again before the dialog opens, so an attempt to reopen it would
        // succeed. The reader staying closed therefore proves that an unchanged folder causes no
        // attempt.
        WriteEmptyDatabase(Database.Path() / "ACTMONDB.TB", ActivityFileSize);

        const TMessageBoxWatch watch;
        WithProperties(*form, [](TPropertiesForm& dialog) { Click(dialog, "OKButton"); });
        QVERIFY(watch.Seen().empty());
        QVERIFY(!DatabaseOpen);
        QTRY_VERIFY(ClockText(*form).endsWith('*'));
    }

    // Switches the option on in one dialog and off in a second one, which also shows that a newly
    // opened dialog starts from the setting the first one stored.
    void ReopeningIsChosenOnTheGeneralPage()
    {
        auto form = Start();
        QString caption;
        WithProperties(*form, [&caption](TPropertiesForm& dialog) {
            caption = Child<QCheckBox>(dialog, "ChkAutoReopen").text();
            Click(dialog, "ChkAutoReopen");
            Click(dialog, "OKButton");
        });
        QCOMPARE(caption, QString("Reopen the database when it comes back"));
        QVERIFY(ProgramSettings.AutoReopen);
        QCOMPARE(IniValue("Options", "AutoReopen"), QString("1"));
        WithProperties(*form, [](TPropertiesForm& dialog) {
            // Inside a lambda a failed QVERIFY leaves only the lambda. The dialog is then closed
            // by WithProperties, and the checks after it still run.
            QVERIFY(Child<QCheckBox>(dialog, "ChkAutoReopen").isChecked());
            Click(dialog, "ChkAutoReopen");
            Click(dialog, "OKButton");
        });
        QVERIFY(!ProgramSettings.AutoReopen);
        QCOMPARE(IniValue("Options", "AutoReopen"), QString("0"));
    }

    // While a monitor is open, the label, field and browse button of the database folder are all
    // disabled. The profile button stays enabled, which shows that the lock covers the folder
    // alone and not the whole page.
    void OpenMonitorLocksTheDatabaseFolder()
    {
        auto form = Start();
        CreateStandardMonitor(*form);
        QCOMPARE(form->Monitors().size(), 1);
        bool labelEnabled = true;
        bool fieldEnabled = true;
        bool buttonEnabled = true;
        bool profileButtonEnabled = false;
        // Nothing is clicked here, so the dialog is closed by the helper and no setting changes.
        WithProperties(*form, [&](TPropertiesForm& dialog) {
            labelEnabled = Child<QLabel>(dialog, "lblDBPath").isEnabled();
            fieldEnabled = Child<QLineEdit>(dialog, "CfgDBPathField").isEnabled();
            buttonEnabled = Child<QPushButton>(dialog, "btnDBPathBrowse").isEnabled();
            profileButtonEnabled = Child<QPushButton>(dialog, "btnDefProfileBrowse").isEnabled();
        });
        QVERIFY(!labelEnabled);
        QVERIFY(!fieldEnabled);
        QVERIFY(!buttonEnabled);
        QVERIFY(profileButtonEnabled);
    }

    void ClosingAppliesTheBarsAndArrangesTheIcons()
    {
        auto form = Start();
        CreateStandardMonitor(*form);
        TaskMonitor* monitor = form->Monitors().front();
        monitor->showMinimized();
        // Puts the minimized monitor away from its resting place, so that its later position can
        // only come from being arranged.
        monitor->move(40, 30);
        const QWidget* client = Child<QMdiArea>(*form, "MdiArea").viewport();
        const int heightBefore = client->height();

        WithProperties(*form, [](TPropertiesForm& dialog) { Click(dialog, "CancelButton"); });
        // Even Cancel arranges the icons. The first one goes to the lower left corner: in an area
        // 500 high, an icon 30 high is placed at y 470.
        QCOMPARE(monitor->pos(), QPoint(0, heightBefore - monitor->height()));

        WithProperties(*form, [](TPropertiesForm& dialog) {
            ShowPage(dialog, "&Window settings");
            Click(dialog, "ChkHideToolbar");
            Click(dialog, "ChkHideStatusbar");
            Click(dialog, "OKButton");
        });
        QVERIFY(Child<QFrame>(*form, "SpeedBar").isHidden());
        QVERIFY(Child<QLabel>(*form, "Panel1").isHidden());
        QVERIFY(client->height() > heightBefore);
        // Hiding the bars makes the area taller, so the icon must be arranged after that. Using
        // the old height would leave it too high.
        QCOMPARE(monitor->pos(), QPoint(0, client->height() - monitor->height()));
        QCOMPARE(IniValue("Options", "HideToolbar"), QString("1"));
        QCOMPARE(IniValue("Options", "HideStatusbar"), QString("1"));
    }

    void RefusedWriteIsReportedAndTheSettingsStillApply()
    {
        // A folder with the name of the ini file can be neither read as settings nor written,
        // which makes saving fail in a repeatable way.
        std::filesystem::remove(IniFileName());
        std::filesystem::create_directory(IniFileName());
        auto form = Start();
        QVERIFY(!DatabaseOpen);
        const TMessageBoxWatch watch;
        bool openDuringMessage = false;
        WithProperties(*form, [&](TPropertiesForm& dialog) {
            Retype(dialog, "CfgDBPathField", Native(Database.Folder()));
            ShowPage(dialog, "&Window settings");
            Click(dialog, "ChkHideToolbar");
            Click(dialog, "OKButton");
            // Read while the handler is still running, so it shows that the message appeared
            // before the click on OK returned.
            openDuringMessage = !watch.Seen().empty();
        });
        QVERIFY(openDuringMessage);
        QCOMPARE(watch.Seen().size(), std::size_t(1));
        QCOMPARE(watch.Seen()[0].Title, QString("Error"));
        QCOMPARE(watch.Seen()[0].Text, QString::fromStdString("Unable to write to " + IniFileName().string()));
        // From here on the checks show that the failed write stops nothing else: the toolbar is
        // hidden, the folder gets its separator and the database opens.
        QVERIFY(ProgramSettings.HideToolbar);
        QVERIFY(Child<QFrame>(*form, "SpeedBar").isHidden());
        QCOMPARE(ProgramSettings.DatabaseDir, Database.Folder());
        QVERIFY(DatabaseOpen);
    }

    void DatabaseBrowserRefusesAFolderWithoutTheDatabase()
    {
        auto form = Start();
        TBrowsing browsing;
        QString field;
        WithProperties(*form, [&](TPropertiesForm& dialog) {
            // The typed path has not been confirmed yet, but the browser must start from it and
            // not from the stored folder.
            Retype(dialog, "CfgDBPathField", Native(Other.Path()));
            browsing = BrowseRefusedThenAccepted(dialog, "btnDBPathBrowse", [this] {
                WriteEmptyDatabase(Other.Path() / "ACTMONDB.TB", ActivityFileSize);
            });
            field = Child<QLineEdit>(dialog, "CfgDBPathField").text();
            Click(dialog, "OKButton");
        });
        QCOMPARE(browsing.StartFolder, Native(Other.Path()));
        QCOMPARE(browsing.Place, browsing.ExpectedPlace);
        QCOMPARE(browsing.Refusals.size(), std::size_t(1));
        QCOMPARE(browsing.Refusals[0].Title, QString("Error"));
        QCOMPARE(browsing.Refusals[0].Text, QString("The selected directory does not contain an ACTMONDB.TB file!"));
        QVERIFY(browsing.StayedOpen);
        QVERIFY(browsing.ClosedOnSecondOK);
        // The browser returns the folder with its separator, though it started from the path
        // without one.
        QCOMPARE(field, Native(Other.Folder()));
        QVERIFY(DatabaseOpen);
    }

    void HistoryBrowserRefusesAFolderWithoutHistoryFiles()
    {
        // Neither file is a history file. The first would satisfy the database browser, so the
        // refusal shows that each browser applies its own condition.
        WriteText(Other.Path() / "ACTMONDB.TB", "");
        WriteText(Other.Path() / "notes.txt", "");
        auto form = Start();
        TBrowsing browsing;
        QString field;
        WithProperties(*form, [&](TPropertiesForm& dialog) {
            ShowPage(dialog, "Histor&y");
            Retype(dialog, "edtDefHistPath", Native(Other.Path()));
            // The content is empty on purpose: a file with the .HIS ending is enough for the
            // second OK.
            browsing = BrowseRefusedThenAccepted(dialog, "btnHistPathBrowser",
                                                 [this] { WriteText(Other.Path() / "OUTBOUND.HIS", ""); });
            field = Child<QLineEdit>(dialog, "edtDefHistPath").text();
            Click(dialog, "OKButton");
        });
        QCOMPARE(browsing.StartFolder, Native(Other.Path()));
        QCOMPARE(browsing.Refusals.size(), std::size_t(1));
        QCOMPARE(browsing.Refusals[0].Text,
                 QString("The selected directory does not contain any history (*.HIS) files!"));
        QVERIFY(browsing.StayedOpen);
        QVERIFY(browsing.ClosedOnSecondOK);
        QCOMPARE(field, Native(Other.Folder()));
        QCOMPARE(IniValue("Directories", "History"), Native(Other.Folder()));
    }

    void ProfileBrowseFillsTheFieldOnly()
    {
        // There is no main window in this test, so the global settings the dialog reads and writes
        // are filled in here.
        ProgramSettings.IniFolder = IniFolder.string() + "/";
        ProgramSettings.DefaultProfile = "/p/Day.MPR";
        ProfileFolder = "/start/";
        std::vector<std::pair<QString, QString>> asked;
        const QWidget* askedParent = nullptr;
        QString answer = "/q/Night.MPR";
        // The second argument replaces the file dialog. It records what it was asked and returns
        // `answer`, which the test can change between clicks because it is captured by reference.
        TPropertiesForm dialog(nullptr, [&](QWidget& parent, const QString& file, const QString& folder) {
            askedParent = &parent;
            asked.emplace_back(file, folder);
            return answer;
        });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto& field = Child<QLineEdit>(dialog, "CfgDefProfileField");
        auto& browse = Child<QPushButton>(dialog, "btnDefProfileBrowse");

        // The label's key goes to the button without pressing it.
        QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), &browse);
        // A pressed button would answer once its click animation (100 ms) is over.
        QTest::qWait(300);
        QVERIFY(asked.empty());

        QTest::mouseClick(&browse, Qt::LeftButton);
        // The folder comes from the current profile, "/p/Day.MPR" giving "/p/", and not from
        // ProfileFolder, which was "/start/".
        QCOMPARE(asked, (std::vector<std::pair<QString, QString>>{{"/p/Day.MPR", "/p/"}}));
        QCOMPARE(askedParent, &dialog);
        QCOMPARE(field.text(), QString("/q/Night.MPR"));
        // The folder of the chosen file is remembered at once, whereas the profile setting waits
        // for OK.
        QCOMPARE(ProfileFolder, std::string("/q/"));
        QCOMPARE(ProgramSettings.DefaultProfile, std::string("/p/Day.MPR"));

        // An empty answer means that no file was chosen; the field and the remembered folder must
        // then stay as they were.
        answer.clear();
        QTest::mouseClick(&browse, Qt::LeftButton);
        QCOMPARE(field.text(), QString("/q/Night.MPR"));
        QCOMPARE(ProfileFolder, std::string("/q/"));

        QTest::mouseClick(&Child<QPushButton>(dialog, "OKButton"), Qt::LeftButton);
        QCOMPARE(ProgramSettings.DefaultProfile, std::string("/q/Night.MPR"));
        QCOMPARE(IniValue("Profiles", "Default"), QString("/q/Night.MPR"));
    }

    // With no profile there is no folder to derive, so ProfileFolder is passed on. The empty
    // answer also leaves the field empty.
    void ProfileBrowseWithoutAProfileStartsInTheProfileFolder()
    {
        ProgramSettings.DefaultProfile.clear();
        ProfileFolder = "/start/";
        QString askedFolder;
        TPropertiesForm dialog(nullptr, [&](QWidget&, const QString&, const QString& folder) {
            askedFolder = folder;
            return QString();
        });
        dialog.show();
        QTest::mouseClick(&Child<QPushButton>(dialog, "btnDefProfileBrowse"), Qt::LeftButton);
        QCOMPARE(askedFolder, QString("/start/"));
        QCOMPARE(Child<QLineEdit>(dialog, "CfgDefProfileField").text(), QString());
    }

    // Uses the dialog's own file chooser, as no function is passed in. It has to list existing
    // profiles, preselect the current one and hand back the one clicked.
    void ProfileDialogOffersExistingProfiles()
    {
        WriteText(Other.Path() / "Day.MPR", "");
        WriteText(Other.Path() / "Night.MPR", "");
        ProgramSettings.DefaultProfile = Other.Folder() + "Day.MPR";
        TPropertiesForm dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QString title;
        QStringList filters;
        QString suffix;
        QString folder;
        QString preselected;
        bool existingOnly = false;
        bool listed = false;
        WhenModalOpens(
            [&](QWidget& modal) {
                auto* files = qobject_cast<QFileDialog*>(&modal);
                if (files) {
                    title = files->windowTitle();
                    filters = files->nameFilters();
                    suffix = files->defaultSuffix();
                    folder = files->directory().absolutePath();
                    existingOnly = files->fileMode() == QFileDialog::ExistingFile;
                    preselected = Child<QLineEdit>(modal, "fileNameEdit").text();
                    auto& list = Child<QListView>(modal, "listView");
                    // The file list is filled in the background, so a click made too early would
                    // find no row. Two rows are expected, one for each profile written above.
                    listed = QTest::qWaitFor([&list] { return list.model()->rowCount(list.rootIndex()) == 2; });
                    const QModelIndexList night =
                        list.model()->match(list.model()->index(0, 0, list.rootIndex()), Qt::DisplayRole, "Night.MPR");
                    // The row is found by its text and not by its position, so the test does not
                    // depend on the sort order.
                    if (!night.isEmpty())
                        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(night[0]).center());
                    QTest::mouseClick(Child<QDialogButtonBox>(modal, "buttonBox").button(QDialogButtonBox::Open),
                                      Qt::LeftButton);
                }
                // Closes whatever is still open, so that the click on the browse button can
                // return.
                if (modal.isVisible())
                    modal.close();
            },
            &dialog);
        QTest::mouseClick(&Child<QPushButton>(dialog, "btnDefProfileBrowse"), Qt::LeftButton);

        QVERIFY(listed);
        QCOMPARE(title, QString("Default Profile"));
        QCOMPARE(filters, QStringList{"Monitor profile (*.MPR)"});
        QCOMPARE(suffix, QString("MPR"));
        QVERIFY(existingOnly);
        QCOMPARE(folder, Native(Other.Path()));
        QCOMPARE(preselected, QString("Day.MPR"));
        QCOMPARE(Child<QLineEdit>(dialog, "CfgDefProfileField").text(), Native(Other.Path() / "Night.MPR"));
        QCOMPARE(ProfileFolder, Other.Folder());
    }
};

int main(int argc, char* argv[])
{
    // Created before the run and destroyed after it, so its temporary folders exist for all tests.
    TPropertiesFormTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "PropertiesFormTest.moc"
