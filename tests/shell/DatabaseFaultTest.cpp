/*
 * Lets a real monitor window poll a real activity database, damages or replaces that database
 * under it, and checks what the monitor then shows and whether it goes on fetching. Each test
 * posts a first activity through the tbpost program, creates the monitor through the menu action
 * and waits for its first message, so the fault meets a reader that has already worked. The
 * outcome is read from the last line of the message list, the asterisk that may end the main
 * window's clock label, and FetchEnabled.
 */
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>

#include "activity/ActivityLayout.h"
#include "common/ProgramState.h"
#include "monitors/MonitorWindow.h"
#include "monitors/TaskMonitor.h"
#include "shell/MainForm.h"
#include "support/RunProcess.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

namespace fs = std::filesystem;

namespace {

// What other programs may do to the database while the monitor polls it.
enum class TFault {
    Deleted,
    FolderRemoved,
    CutInsideTheIndex,
    CutInsideTheRecord,
    OverwrittenByAForeignFile,
    // Unlike overwriting, this leaves the old file intact for a reader that still has it open; the
    // name now leads to another file.
    RenamedOverByAForeignFile,
    // Has no row in faultWhilePolling_data, as random bytes give no message that could be
    // foretold; a test of its own applies it.
    FilledWithForeignBytes,
};

// The same number goes to tbpost, into the new-monitor dialog and into the offsets below, so the
// monitor watches exactly the entry that gets damaged.
constexpr std::uint16_t Task = 7;

void WriteForeignText(const fs::path& file)
{
    // Truncating keeps the same file under the name, so a handle opened earlier sees the foreign
    // text too.
    std::ofstream(file, std::ios::trunc | std::ios::binary) << "[Options]\nThis is no database.\n";
}

// Raises the task's change counter in the index, as a writer does before it writes the record.
void RaiseCounter(const fs::path& database)
{
    // The database must still be long enough to hold the task's index entry, which is why the cut
    // inside the record goes no further back.
    std::vector<std::uint8_t> bytes = ReadBytes(database);
    const std::uint32_t offset = IndexEntryOffset(Task);
    TActivityIndexEntry entry = TActivityIndexEntry::Decode(bytes.data() + offset);
    ++entry.ChangeCounter;
    std::array<std::uint8_t, ActivityIndexEntrySize> encoded{};
    entry.Encode(encoded.data());
    // Opening for input and output together keeps the existing contents; output alone would empty
    // the file.
    std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.write(reinterpret_cast<const char*>(encoded.data()), encoded.size());
}

void Apply(TFault fault, const fs::path& folder)
{
    const fs::path database = folder / "ACTMONDB.TB";
    switch (fault) {
    case TFault::Deleted:
        fs::remove(database);
        break;
    case TFault::FolderRemoved:
        fs::remove_all(folder);
        break;
    case TFault::CutInsideTheIndex:
        // Ends the file halfway through the index, so a read of the whole index comes up short.
        fs::resize_file(database, ActivityIndexOffset + ActivityIndexSize / 2);
        break;
    case TFault::CutInsideTheRecord:
        // Leaves half of the task's own record. The counter raised afterwards announces a new
        // record that can no longer be read in full.
        fs::resize_file(database, RecordOffset(ActivityTaskCount, ActivityRecordSize, Task) + ActivityRecordSize / 2);
        RaiseCounter(database);
        break;
    case TFault::OverwrittenByAForeignFile:
        WriteForeignText(database);
        break;
    case TFault::RenamedOverByAForeignFile:
        // The foreign file is written in the database's own folder, since a rename cannot cross
        // file systems.
        WriteForeignText(folder / "foreign.tmp");
        fs::rename(folder / "foreign.tmp", database);
        break;
    case TFault::FilledWithForeignBytes: {
        std::vector<std::uint8_t> noise(ActivityFileSize);
        // The fixed seed makes the noise the same on each run, so a failure can be repeated.
        std::mt19937 random(Task);
        for (auto& byte : noise)
            byte = static_cast<std::uint8_t>(random());
        // Writes over the file in place. The noise has the length that init gave the database, so
        // a check of the size alone cannot tell the two apart.
        std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
        file.write(reinterpret_cast<const char*>(noise.data()), static_cast<std::streamsize>(noise.size()));
        break;
    }
    }
}

QString LastMessage(const TaskMonitor& monitor)
{
    // Drops the text up to and including the first space: a line "08:00:00 Packing mail" would
    // give "Packing mail". The list must hold at least one line.
    const auto& list = Child<QListWidget>(monitor, "MonMsgs");
    return list.item(list.count() - 1)->text().section(' ', 1);
}

} // namespace

// Lets QTest carry the enumeration in a data column and QFETCH take it out again. The macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TFault)

// The real main window with a Standard monitor on a database that the real tbpost wrote,
// while another program damages or removes the file under it.
class TDatabaseFaultTest : public QObject {
    Q_OBJECT

private:
    TTempDir Temp;
    // Built from Temp, so it must stay declared after it. A subfolder is used because one fault
    // removes the whole folder, while Temp itself has to last for the later tests.
    fs::path Folder = Temp.Path() / "db";

    static TaskMonitor& NewStandardMonitor(TMainForm& form)
    {
        // The answer is arranged before the action is triggered, because the modal dialog holds up
        // trigger() until it is closed. The dialog's type is left as it comes up, which the INI
        // file's DefaultMT line sets to Standard.
        WhenModalOpens([](QWidget& dialog) {
            QTest::keyClicks(&Child<QLineEdit>(dialog, "EdtTaskNum"), QString::number(Task));
            QTest::keyClick(&Child<QLineEdit>(dialog, "EdtTaskNum"), Qt::Key_Return);
        });
        Child<QAction>(form, "TaskNewItem").trigger();
        if (form.Monitors().size() != 1)
            throw std::runtime_error("no monitor was created");
        return *form.Monitors().front();
    }

    // Runs tbpost with the database folder, closed by a slash, as first argument and the task
    // number in the environment. The posted "Packing_mail" shows up in the monitor as "Packing
    // mail".
    int Tbpost(const std::vector<std::string>& args) const
    {
        std::vector<std::string> full{Folder.string() + "/"};
        full.insert(full.end(), args.begin(), args.end());
        return RunProcess(TBPOST_PATH, full, {"TASK=" + std::to_string(Task), "LANG=C.UTF-8"}).ExitCode;
    }

private slots:
    void init()
    {
        ResetProgramState();
        // Clears what an earlier fault left behind; when the folder is already gone, this does
        // nothing.
        fs::remove_all(Folder);
        fs::create_directory(Folder);
        WriteEmptyDatabase(Folder / "ACTMONDB.TB", ActivityFileSize);
        // The text ends within the Options section, so that databaseRemovedAndPutBack can append
        // its AutoReopen line there.
        std::ofstream(IniFolder / "TBVELMO.INI", std::ios::trunc)
            << "[Directories]\nDatabase=" << Folder.string() << "/\n[Options]\nDefaultMT=Standard\n";
    }

    void faultWhilePolling_data()
    {
        QTest::addColumn<TFault>("fault");
        QTest::addColumn<QString>("lastMessage");
        QTest::addColumn<bool>("asterisk");
        // The reader follows the database's name: gone is a failure, and a foreign file put
        // under it is opened and refused.
        QTest::newRow("deleted") << TFault::Deleted << "No database access!" << true;
        QTest::newRow("folder removed") << TFault::FolderRemoved << "No database access!" << true;
        QTest::newRow("renamed over by a foreign file") << TFault::RenamedOverByAForeignFile << "No database access!"
                                                        << true;
        QTest::newRow("cut inside the index") << TFault::CutInsideTheIndex << "No database access!" << true;
        QTest::newRow("overwritten by a foreign file") << TFault::OverwrittenByAForeignFile << "No database access!"
                                                       << true;
        // The one row without an asterisk: the index can still be read, so the database counts as
        // reachable although this monitor's fetch fails.
        QTest::newRow("cut inside the record") << TFault::CutInsideTheRecord << "Unable to fetch activity data!"
                                               << false;
    }

    void faultWhilePolling()
    {
        QFETCH(TFault, fault);
        QFETCH(QString, lastMessage);
        QFETCH(bool, asterisk);
        QCOMPARE(Tbpost({"START", "Packer", "Packing_mail"}), 0);
        TMainForm form;
        form.show();
        TaskMonitor& monitor = NewStandardMonitor(form);
        // Without this wait the fault could strike before the first poll, and the test would
        // exercise opening a bad file instead of losing a good one.
        QTRY_COMPARE(LastMessage(monitor), QString("Packing mail"));

        Apply(fault, Folder);
        QTRY_COMPARE(LastMessage(monitor), lastMessage);
        // Long enough for two more ticks: an outcome must hold, not just pass by.
        QTest::qWait(1200);
        QCOMPARE(LastMessage(monitor), lastMessage);
        QCOMPARE(Child<QLabel>(form, "CurrentTime").text().endsWith('*'), asterisk);
        // No present row expects "Packing mail", so fetching has to be off after each of these
        // faults.
        QCOMPARE(monitor.FetchEnabled(), lastMessage == "Packing mail");
    }

    // A mailer that recreates the database at its start renames a new file over it.
    void databaseRenamedOverIsReadAfresh()
    {
        QCOMPARE(Tbpost({"START", "Packer", "Packing_mail"}), 0);
        TMainForm form;
        form.show();
        TaskMonitor& monitor = NewStandardMonitor(form);
        QTRY_COMPARE(LastMessage(monitor), QString("Packing mail"));

        const fs::path fresh = Folder / "ACTMONDB.NEW";
        WriteEmptyDatabase(fresh, ActivityFileSize);
        fs::rename(fresh, Folder / "ACTMONDB.TB");
        // The new tbpost process opens the database by name and so writes to the fresh file. A
        // monitor that clung to the old file would not see this message.
        QCOMPARE(Tbpost({"START", "Mailer", "Starting_afresh"}), 0);
        QTRY_COMPARE(LastMessage(monitor), QString("Starting afresh"));
        QVERIFY(!Child<QLabel>(form, "CurrentTime").text().endsWith('*'));
        QVERIFY(monitor.FetchEnabled());
    }

    void databaseRemovedAndPutBack_data()
    {
        QTest::addColumn<bool>("autoReopen");
        QTest::newRow("reopened by itself") << true;
        QTest::newRow("left closed") << false;
    }

    void databaseRemovedAndPutBack()
    {
        QFETCH(bool, autoReopen);
        // Appended before the main form is built. The flag is written as 1 or 0.
        std::ofstream(IniFolder / "TBVELMO.INI", std::ios::app) << "AutoReopen=" << autoReopen << "\n";
        QCOMPARE(Tbpost({"START", "Packer", "Packing_mail"}), 0);
        TMainForm form;
        form.show();
        TaskMonitor& monitor = NewStandardMonitor(form);
        QTRY_COMPARE(LastMessage(monitor), QString("Packing mail"));

        fs::remove(Folder / "ACTMONDB.TB");
        QTRY_COMPARE(LastMessage(monitor), QString("No database access!"));
        QVERIFY(!monitor.FetchEnabled());
        WriteEmptyDatabase(Folder / "ACTMONDB.TB", ActivityFileSize);
        // Gives the restored database a message of its own, so a reopened monitor can be told from
        // one that merely repeats old text.
        QCOMPARE(Tbpost({"START", "Packer", "Back_again"}), 0);
        if (autoReopen) {
            // QTRY_COMPARE gives up after five seconds by default, too soon for the reopening.
            QTRY_COMPARE_WITH_TIMEOUT(LastMessage(monitor), QString("Back again"), 10000);
            QVERIFY(monitor.FetchEnabled());
            QCOMPARE(monitor.windowTitle(), QString("[7  ] * Packer"));
            // Icons have no equality operator; equal cache keys show that both share the same
            // picture data.
            QVERIFY(monitor.windowIcon().cacheKey() == GoIconBig().cacheKey());
            QVERIFY(!Child<QLabel>(form, "CurrentTime").text().endsWith('*'));
        } else {
            // Longer than the reopening would take.
            QTest::qWait(6500);
            QCOMPARE(LastMessage(monitor), QString("No database access!"));
            QVERIFY(!monitor.FetchEnabled());
            QVERIFY(Child<QLabel>(form, "CurrentTime").text().endsWith('*'));
        }
    }

    // Index entries and records of random bytes: whatever they decode to, the poll goes on.
    void foreignBytesOfTheRightSizeAreDecodedWithoutHarm()
    {
        QCOMPARE(Tbpost({"START", "Packer", "Packing_mail"}), 0);
        TMainForm form;
        form.show();
        TaskMonitor& monitor = NewStandardMonitor(form);
        QTRY_COMPARE(LastMessage(monitor), QString("Packing mail"));
        const int before = Child<QListWidget>(monitor, "MonMsgs").count();

        Apply(TFault::FilledWithForeignBytes, Folder);
        // A new line in the list proves that the poll took up the random bytes, without saying
        // what they decoded to.
        QTRY_VERIFY(Child<QListWidget>(monitor, "MonMsgs").count() > before);
        QTest::qWait(1200);
        QVERIFY(!Child<QLabel>(form, "CurrentTime").text().endsWith('*'));
        // Only the task number can be checked, as the rest of the title may come from the noise.
        QVERIFY(monitor.windowTitle().startsWith("[7  ] * "));
    }
};

int main(int argc, char* argv[])
{
    TDatabaseFaultTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "DatabaseFaultTest.moc"
