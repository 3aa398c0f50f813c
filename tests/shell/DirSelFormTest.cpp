/*
 * Drives the directory browser as a user would, by mouse and keys, and checks which folder it
 * shows, which folders it refuses and which path it hands back. Show opens a browser at a folder
 * and waits until it is active, since key and focus checks depend on that. ClickOK presses the
 * button and reports the refusal, if one came up. The tests share one temporary directory, which
 * cleanup empties after each of them.
 */
#include "common/ProgramState.h"
#include "shell/DirSelForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "support/MessageBoxWatch.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace {

QString Native(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QString ShownFolder(const TDirSelForm& browser)
{
    const auto& list = Child<QTreeView>(browser, "DirList");
    // Reads the folder from the tree's current row, not from the label beside it. The cast holds
    // as long as the tree uses the file system model directly, without a proxy in between.
    return qobject_cast<const QFileSystemModel*>(list.model())->filePath(list.currentIndex());
}

// Clicks OK, answering the refusal that may follow.
TMessageBoxWatch::TSeen ClickOK(TDirSelForm& browser)
{
    // Has to exist before the click, because a modal refusal keeps the click from returning until
    // the box is answered.
    const TMessageBoxWatch watch;
    QTest::mouseClick(&Child<QPushButton>(browser, "OKButton"), Qt::LeftButton);
    // Without a refusal the result is an empty TSeen, so the tests compare its Text with an empty
    // string to say that OK went through.
    return watch.Seen().empty() ? TMessageBoxWatch::TSeen{} : watch.Seen().back();
}

} // namespace

class TDirSelFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TDirSelForm> Show(const QString& folder)
    {
        auto browser = std::make_unique<TDirSelForm>();
        // The folder is set before showing, so the browser comes up there.
        browser->StartAt(folder);
        browser->show();
        browser->activateWindow();
        // Throws instead of using QVERIFY, which returns without a value and so does not fit a
        // function that returns one.
        if (!QTest::qWaitForWindowActive(browser.get()))
            throw std::runtime_error("the browser did not become active");
        return browser;
    }

    TTempDir Dir;

private slots:
    void init() { ResetProgramState(); }

    void StartsAtTheFolderAndItsVolume()
    {
        auto browser = Show(Native(Dir.Path()));
        QCOMPARE(ShownFolder(*browser), Native(Dir.Path()));
        // The volume is the mount point that holds the temporary directory, which need not be the
        // root folder.
        QCOMPARE(Child<QComboBox>(*browser, "DriveComboBox1").currentText(),
                 QStorageInfo(Native(Dir.Path())).rootPath());
        QCOMPARE(QApplication::focusWidget(), &Child<QTreeView>(*browser, "DirList"));
        QCOMPARE(browser->windowTitle(), QString("Directory browser"));
    }

    // The folders load in the background; the browser still ends scrolled to the folder it
    // started at, and names it in full beside the list.
    void DeepFolderIsScrolledToAndNamedInFull()
    {
        std::filesystem::path deep = Dir.Path();
        for (const char* name : {"a mailer with a long folder name", "inbound", "history"})
            deep /= name;
        std::filesystem::create_directories(deep);
        // Gives the listing forty more rows to load and lay out while the browser is finding its
        // way to the deep folder.
        for (int i = 0; i < 40; ++i)
            std::filesystem::create_directory(Dir.Path() / ("sibling" + std::to_string(i)));
        auto browser = Show(Native(deep));
        auto& list = Child<QTreeView>(*browser, "DirList");
        // A loaded machine lists folders slowly.
        QTRY_COMPARE_WITH_TIMEOUT(ShownFolder(*browser), Native(deep), 20000);
        // Being the current row does not make a row visible, so its rectangle must also meet the
        // visible part of the list.
        QTRY_VERIFY_WITH_TIMEOUT(list.viewport()->rect().intersects(list.visualRect(list.currentIndex())), 20000);
        QLabel& path = Child<QLabel>(*browser, "DirPath");
        // The label's text holds zero-width spaces, at which a long path can wrap. They are taken
        // out before comparing; the tool tip has none.
        QCOMPARE(path.text().remove(QChar(0x200B)), Native(deep));
        QCOMPARE(path.toolTip(), Native(deep));
        QVERIFY(path.wordWrap());
    }

    void MissingFolderStartsAtItsNearestParent()
    {
        // Neither of the last two folders exists, so the browser has to climb two levels.
        auto browser = Show(Native(Dir.Path() / "gone" / "deeper"));
        QCOMPARE(ShownFolder(*browser), Native(Dir.Path()));
    }

    void ShowingMovesTheBrowserFromWhereItWasPut()
    {
        TDirSelForm browser;
        browser.move(120, 90);
        browser.show();
        // Showing shifts the browser by 10 pixels each way: 120 + 10 = 130 and 90 + 10 = 100.
        QCOMPARE(browser.pos(), QPoint(130, 100));
    }

    void DatabaseCheckRefusesAFolderWithoutTheDatabaseAndStaysOpen()
    {
        auto browser = Show(Native(Dir.Path()));
        browser->SetCheckForDatabase(true);
        const TMessageBoxWatch::TSeen refusal = ClickOK(*browser);
        QCOMPARE(refusal.Title, QString("Error"));
        QCOMPARE(refusal.Text, QString("The selected directory does not contain an ACTMONDB.TB file!"));
        QCOMPARE(refusal.Icon, QMessageBox::Critical);
        QVERIFY(browser->isVisible());
        // A refused OK must not leave a path behind that a caller could take for a choice.
        QCOMPARE(browser->SelectedPath(), std::string());

        WriteEmptyDatabase(Dir.Path() / "ACTMONDB.TB", 4096);
        QCOMPARE(ClickOK(*browser).Text, QString());
        QVERIFY(!browser->isVisible());
        QCOMPARE(browser->result(), int(QDialog::Accepted));
        // With the database check on, the result names the file itself and not just its folder.
        QCOMPARE(browser->SelectedPath(), Dir.Folder() + "ACTMONDB.TB");
    }

    void HistoryCheckRefusesAFolderWithoutHistoryFiles()
    {
        WriteText(Dir.Path() / "ACTMONDB.TB", "");
        // Neither a database file nor a folder whose name ends in .HIS may satisfy the check; it
        // takes a file.
        std::filesystem::create_directory(Dir.Path() / "OLD.HIS");
        auto browser = Show(Native(Dir.Path()));
        browser->SetCheckForHistory(true);
        const TMessageBoxWatch::TSeen refusal = ClickOK(*browser);
        QCOMPARE(refusal.Title, QString("Error"));
        QCOMPARE(refusal.Text, QString("The selected directory does not contain any history (*.HIS) files!"));
        QVERIFY(browser->isVisible());

        WriteText(Dir.Path() / "INBOUND.HIS", "");
        QCOMPARE(ClickOK(*browser).Text, QString());
        // With the history check the folder is handed back, ending in a slash and without a file
        // name.
        QCOMPARE(browser->SelectedPath(), Dir.Folder());
    }

    void KeysWalkTheFolderTree()
    {
        std::filesystem::create_directory(Dir.Path() / "mailer");
        // An empty file will do here, as the check goes by the name and not by the contents.
        WriteText(Dir.Path() / "mailer" / "ACTMONDB.TB", "");
        auto browser = Show(Native(Dir.Path()));
        browser->SetCheckForDatabase(true);
        auto& list = Child<QTreeView>(*browser, "DirList");
        // The folder's own subfolders come in as the file system answers.
        QTRY_COMPARE(list.model()->rowCount(list.currentIndex()), 1);
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(ShownFolder(*browser), Native(Dir.Path() / "mailer"));
        // The mailer folder has no subfolders to collapse, so Left moves to its parent.
        QTest::keyClick(&list, Qt::Key_Left);
        QCOMPARE(ShownFolder(*browser), Native(Dir.Path()));
        // Goes back down, so that OK is pressed on the folder with the database; the parent has
        // none and would be refused.
        QTest::keyClick(&list, Qt::Key_Down);

        QCOMPARE(ClickOK(*browser).Text, QString());
        QCOMPARE(browser->SelectedPath(), Dir.Folder() + "mailer/ACTMONDB.TB");
    }

    void VolumeListSwitchesTheFolderTree()
    {
        auto browser = Show(Native(Dir.Path()));
        auto& volumes = Child<QComboBox>(*browser, "DriveComboBox1");
        QStringList roots;
        for (int i = 0; i < volumes.count(); ++i)
            roots.append(volumes.itemText(i));
        QVERIFY(roots.contains(QDir::rootPath()));
        // Every entry must be a folder that exists, or choosing it would lead the tree nowhere.
        for (const QString& root : roots)
            QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));

        if (volumes.count() < 2)
            QSKIP("switching needs a second mounted volume");
        QTest::keyClick(browser.get(), Qt::Key_V, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), &volumes);
        // The root folder's volume sorts first; moving up to it from any other shows it.
        volumes.setCurrentIndex(1);
        QTest::keyClick(&volumes, Qt::Key_Home);
        QCOMPARE(volumes.currentText(), QDir::rootPath());
        QCOMPARE(ShownFolder(*browser), QDir::rootPath());
    }

    void LabelsLeadToTheirLists()
    {
        auto browser = Show(Native(Dir.Path()));
        auto& list = Child<QTreeView>(*browser, "DirList");
        auto& volumes = Child<QComboBox>(*browser, "DriveComboBox1");
        QTest::mouseClick(&Child<QLabel>(*browser, "DriveLabel"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), &volumes);
        QTest::mouseClick(&Child<QLabel>(*browser, "DirLabel"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), &list);
        // Moves the focus off the folder list first; otherwise Alt+D would pass without doing
        // anything.
        QTest::keyClick(browser.get(), Qt::Key_V, Qt::AltModifier);
        QTest::keyClick(browser.get(), Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), &list);
    }

    void CancelHandsBackNothing()
    {
        // With the database in place OK would have succeeded, so the empty path can only come from
        // cancelling.
        WriteText(Dir.Path() / "ACTMONDB.TB", "");
        auto browser = Show(Native(Dir.Path()));
        browser->SetCheckForDatabase(true);
        QTest::keyClick(browser.get(), Qt::Key_Escape);
        QCOMPARE(browser->result(), int(QDialog::Rejected));
        QCOMPARE(browser->SelectedPath(), std::string());
    }

    void cleanup()
    {
        std::filesystem::remove_all(Dir.Path());
        // The directory object lives through all tests, so its folder is made again and not just
        // removed.
        std::filesystem::create_directory(Dir.Path());
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TDirSelFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DirSelFormTest.moc"
