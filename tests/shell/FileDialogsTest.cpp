/*
 * Runs the program's file dialog and answers it from handlers registered beforehand, then checks
 * the returned path, which is empty when the dialog is left without a choice. Each handler passed
 * to WhenModalOpens deals with one window, and a window that opens as a result gets its own
 * handler, nested inside and registered before the key or click that brings it up. The tests share
 * one temporary folder.
 */
#include "common/ProgramState.h"
#include "shell/FileDialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace {

void TypeFileName(QWidget& dialog, const QString& name)
{
    // Set, not typed: typed keys open the name completer, whose pop-up can take the Return.
    auto& edit = Child<QLineEdit>(dialog, "fileNameEdit");
    edit.setText(name);
    QTest::keyClick(&edit, Qt::Key_Return);
}

} // namespace

class TFileDialogsTest : public QObject {
    Q_OBJECT

private:
    // Only the mode differs between the tests. The default suffix is "MPR" in capitals while the
    // offered name ends in ".mpr", so a result shows whether its suffix was added or came with the
    // name.
    [[nodiscard]] TFileDialogRequest Request(TFileDialogRequest::TMode mode) const
    {
        return {mode, "Save Profile As", "Monitor profile (*.MPR *.mpr)", "MPR", QString::fromStdString(Dir.Folder()),
                "newvelmo.mpr"};
    }

    [[nodiscard]] QString InDir(const char* name) const { return QString::fromStdString((Dir.Path() / name).string()); }

    // Kept for the whole run, so day.MPR stays once written. The dialog returns a path and creates
    // nothing: night.MPR is chosen in the first test and is still missing when the last one asks
    // to open it.
    TTempDir Dir;

private slots:
    void init() { ResetProgramState(); }

    void SaveOffersTheNameAndAddsTheDefaultSuffix()
    {
        QString offered;
        WhenModalOpens([&offered](QWidget& dialog) {
            // Read before TypeFileName overwrites it, as this is the only moment the offered name
            // can be seen.
            offered = Child<QLineEdit>(dialog, "fileNameEdit").text();
            TypeFileName(dialog, "night");
        });
        QCOMPARE(ExecFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save)), InDir("night.MPR"));
        QCOMPARE(offered, QString("newvelmo.mpr"));
    }

    // The question comes up inside the Return key press in TypeFileName. Yes accepts the name, and
    // the existing file's path is returned.
    void SaveAsksBeforeReplacingAFile()
    {
        WriteText(Dir.Path() / "day.MPR", "[Profile]\n");
        QString question;
        WhenModalOpens([&question](QWidget& dialog) {
            WhenModalOpens(
                [&question](QWidget& box) {
                    question = qobject_cast<QMessageBox*>(&box)->text();
                    QTest::mouseClick(qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Yes), Qt::LeftButton);
                },
                &dialog);
            TypeFileName(dialog, "day.MPR");
        });
        QCOMPARE(ExecFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save)), InDir("day.MPR"));
        QVERIFY2(question.contains("day.MPR"), qPrintable(question));
    }

    // Three windows follow one another: the file dialog, the refusal and the file dialog again.
    // Each handler registers the next and passes the window it is handling. Leaving the last with
    // Escape gives the empty result.
    void NoFolderIsRefusedAndTheDialogStaysOpen()
    {
        QString refusal;
        bool stayedOpen = false;
        WhenModalOpens([&](QWidget& dialog) {
            WhenModalOpens(
                [&](QWidget& box) {
                    refusal = qobject_cast<QMessageBox*>(&box)->text();
                    QTest::keyClick(&box, Qt::Key_Escape);
                    // Once the box is gone the dialog is shown again; then it is left.
                    WhenModalOpens(
                        [&](QWidget& again) {
                            // The cast tells the file dialog from another message box, which would
                            // also arrive here as the next modal window.
                            stayedOpen = qobject_cast<QFileDialog*>(&again) != nullptr;
                            QTest::keyClick(&again, Qt::Key_Escape);
                        },
                        &box);
                },
                &dialog);
            TypeFileName(dialog, InDir("missing") + "/night.MPR");
        });
        QCOMPARE(ExecFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save)), QString());
        QCOMPARE(refusal, InDir("missing") + "/night.MPR\nThe folder does not exist.");
        QVERIFY(stayedOpen);
    }

    // In open mode a missing name is refused with a box, and the dialog then takes a second name.
    // The result is day.MPR, so the refused night.MPR leaves no trace.
    void OpenTakesOnlyAnExistingFile()
    {
        WriteText(Dir.Path() / "day.MPR", "[Profile]\n");
        bool refused = false;
        WhenModalOpens([&](QWidget& dialog) {
            WhenModalOpens(
                [&](QWidget& box) {
                    refused = true;
                    QTest::keyClick(&box, Qt::Key_Escape);
                    WhenModalOpens([](QWidget& again) { TypeFileName(again, "day.MPR"); }, &box);
                },
                &dialog);
            TypeFileName(dialog, "night.MPR");
        });
        QCOMPARE(ExecFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open)), InDir("day.MPR"));
        QVERIFY(refused);
    }
};

QTEST_MAIN(TFileDialogsTest)
#include "FileDialogsTest.moc"
