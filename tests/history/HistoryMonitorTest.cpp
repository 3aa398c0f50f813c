/*
 * Drives a real history monitor window in an offscreen MDI area and checks what it shows, copies,
 * draws and saves. A test writes a history file into its own temporary folder, opens the window
 * through the factory, and calls Tick, which makes the window ask TTestHost for the file just as a
 * timer tick would. The window tells new contents by the file's modification time, so the helpers
 * that write also move that stamp forward. Column fitting happens while the grid is drawn, so
 * tests that check fitted widths call Paint first.
 */
#include "history/HistoryMonitor.h"

#include <QApplication>
#include <QStyle>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>

#include "activity/ActivityDB.h"
#include "common/DateTime.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "history/HistoryRecord.h"
#include "history/HistoryRowTexts.h"
#include "monitors/MonitorFactory.h"
#include "monitors/MonitorHost.h"
#include "monitors/MonitorWindow.h"
#include "monitors/StuckWatch.h"
#include "shell/ReaderTick.h"
#include "shell/Scaling.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/HistoryFileWriter.h"
#include "support/NoFreeDescriptors.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "support/WindowTestSupport.h"

namespace {

// The main window's side of the contract; a history monitor never asks for the database.
// Its file is read when it asks, as the main window's reader reads it for the tick.
class TTestHost : public TMonitorHost {
public:
    // Only a reference to the area is kept, and the stretch methods measure its viewport at the
    // time of the call, not when the host is made.
    explicit TTestHost(QMdiArea& area) : Area(area) {}

    // Counts up before answering, so the first key is 1 and none is given twice by one host.
    TMonitorKey NewMonitorKey() override { return ++LastKey; }
    void Invalidate(std::uint16_t) override {}
    const TTaskFetch* TaskFetch(const TTaskWanted&) override { return nullptr; }
    const THistoryFound* HistoryFound(const THistoryWanted& wanted) override
    {
        // The answer points at a member that the next look overwrites, so it holds only until this
        // method is called again.
        Found = LookAtHistory(wanted, *Buffer);
        return &Found;
    }
    [[nodiscard]] const TDateTimeFormatter& Formatter() const override { return FixedFormatter; }
    // Across the client area, as the main window stretches its monitors.
    void StretchHorizontally(TaskMonitor& monitor) override
    {
        // Only x and width change; the window keeps its vertical place and its height.
        monitor.setGeometry(0, monitor.y(), Area.viewport()->width(), monitor.height());
    }
    void StretchVertically(TaskMonitor& monitor) override
    {
        monitor.setGeometry(monitor.x(), 0, monitor.width(), Area.viewport()->height());
    }
    // A history monitor has no watchdog and stops by no error of a task.
    [[nodiscard]] const TClock& Clock() const override { return FixedClock; }
    [[nodiscard]] const TStuckLimits& StuckLimits() const override { return Limits; }
    void MonitorStopped(TaskMonitor&, const std::string&) override {}
    void MonitorStuck(TaskMonitor&, const std::string&) override {}

private:
    QMdiArea& Area;
    TFixedDateTimeFormatter FixedFormatter;
    TMonitorKey LastKey = 0;
    THistoryFound Found;
    // Passed to each look for the entries read, and kept with the host so that it lives as long as
    // Found does.
    std::unique_ptr<THistoryBuffer> Buffer = std::make_unique<THistoryBuffer>();
    TTestClock FixedClock;
    TStuckLimits Limits;
};

// The heading that belongs to PackedHeader: its fifth second does not show, and the task number
// ends the sentence.
const QString PackedHeading = QStringLiteral("History file created/packed on 2024-01-02 at 03:04 by task 7");
const QString NoInfoHeading = QStringLiteral("Unable to retrieve history file information");
const QStringList Titles = {"End", "Task", "System", "Address", "Online", "Sent", "Rcvd", "Cost", "Location"};
// Has to match the number of Titles, since the tests index those with it.
constexpr int Columns = 9;

THistoryEntry PackedHeader()
{
    THistoryEntry header;
    header.End = {2024, 1, 2, 3, 4, 5};
    header.Task = 7;
    return header;
}

// Entries whose cost is their place in the file, so that a row tells which entry it shows.
std::vector<THistoryEntry> Numbered(int count)
{
    std::vector<THistoryEntry> entries(static_cast<std::size_t>(count));
    // Cost is shown in column 7, so the first entry reads "1" there and, of 130 entries, the last
    // reads "130".
    for (int i = 0; i < count; ++i)
        entries[static_cast<std::size_t>(i)].Cost = static_cast<std::uint16_t>(i + 1);
    return entries;
}

// What OpenHistoryMonitor hands to a new window: no saved placement, enabled.
TTaskCTL OpenedSettings(std::int16_t task, const std::string& file)
{
    TTaskCTL settings;
    settings.Enabled = true;
    // -1 means no saved place or height, and a width of 0 leaves the window at its own width.
    settings.Top = -1;
    settings.Left = -1;
    settings.Height = -1;
    settings.Width = 0;
    settings.TaskNum = task;
    settings.TaskType = HistoryMonitorType;
    settings.HistoryFile = file;
    return settings;
}

bool IsInk(QRgb pixel)
{
    // Text is dark on a light background; the grey limit of 160 also takes in the paler edge
    // pixels of smoothed letters.
    return qGray(pixel) < 160;
}

} // namespace

class HistoryMonitorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function, and for a function with a data
    // table around each of its rows, so no window or file is carried over.
    void init();
    void cleanup();

    void readShowsHeadingAndRowsWithTheNewestSelected();
    void appendIsShownAtTheNextTick();
    void entryCaughtMidAppendIsNotShown();
    void sameStampIsNotReadAgain();
    void fileThatCannotBeOpenedDisablesTheMonitor();
    void lookWithoutEntriesChangesOnlyTheHeading_data();
    void lookWithoutEntriesChangesOnlyTheHeading();
    void captionsAndIconFollowDirectionAndEnabled_data();
    void captionsAndIconFollowDirectionAndEnabled();
    void disabledSettingsNeverRead();
    void bareTaskNumberWatchesNoFile_data();
    void bareTaskNumberWatchesNoFile();
    void clickOnTheHeadingPolls();
    void copyTakesWholeRowsOfTheSelection();
    void popupMenuItemsAndChecks();
    void stretchCommandsGoThroughTheHost();
    void linesDrawDividersBetweenRows();
    void defaultWidthsFirstColumnFitAndDefaultSize();
    void savedWidthIsKeptWhenColumnZeroIsFitted();
    void placementFromSettings_data();
    void placementFromSettings();
    void minimizedSettingsRestoreToTheirPlace();
    void ctrlArrowsScrollByOneColumn();
    void rightAlignedColumnsWidenAndNeverShrink();
    void rightAlignedTextEndsAtTheCellsRightEdge();
    void fetchTaskCTLGivesTheHistoryFile();
    void peerTextsShowAsTheyAreAndARightClickKeepsTheSelection();

private:
    // The same name serves inbound and outbound tests; the direction comes from the task number in
    // the settings, not from the file.
    [[nodiscard]] std::string File() const { return (Dir->Path() / "INBOUND.HIS").string(); }
    THistoryMonitor* NewWindow();
    THistoryMonitor* Open(const TTaskCTL& settings);
    THistoryMonitor* Open() { return Open(OpenedSettings(InboundHistoryTask, File())); }
    void Write(const std::vector<THistoryEntry>& entries);
    void WriteBytes(const std::vector<std::uint8_t>& bytes);
    // Calls the window's handler directly, so a poll happens exactly where the test asks for it
    // and has finished when the call returns.
    void MoveStamp();
    void Tick() { Monitor->FormClick(Area.get()); }
    // Draws the grid now and lets the window react to what was drawn.
    void Paint();
    void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, key, modifiers);
    }
    // A key typed where the focus is.
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press(QApplication::focusWidget(), key, modifiers);
    }
    void ClickCell(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    [[nodiscard]] bool OpenPopup(QPoint at = QPoint(40, 40));

    template <typename Widget>
    Widget& Child(const char* name, const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        // The default file and line are taken where Child is called, so a child that is not found
        // can be reported at that place.
        return ::Child<Widget>(*Monitor, name, file, line);
    }
    QTableWidget& Grid() { return Child<QTableWidget>("SGrid"); }
    QMenu& Popup() { return Child<QMenu>("Popup"); }
    QAction& Item(const char* name) { return Child<QAction>(name); }
    QString Heading() { return Child<QLabel>("pnlHeading").text(); }
    QStringList Cells(int row);
    // A row as Copy is expected to write it: the cells joined by tabs, then a carriage return and
    // a line feed.
    [[nodiscard]] QString Line(int row) { return Cells(row).join('\t') + "\r\n"; }
    [[nodiscard]] int FittedWidth(const std::array<int, Columns>& widths) const;
    [[nodiscard]] std::array<int, Columns> ColumnWidths();
    [[nodiscard]] std::array<int, Columns> DefaultWidths() const;

    std::unique_ptr<TTempDir> Dir;
    std::unique_ptr<QMdiArea> Area;
    std::unique_ptr<TTestHost> Host;
    // Owned by Area, which deletes it with its other windows; this pointer only follows the window
    // made last.
    THistoryMonitor* Monitor = nullptr;
    TFixedDateTimeFormatter Formatter;
    // The modification time last given to the file. It only moves forward within a test, so a file
    // written by Write or WriteBytes never looks like the one before.
    std::filesystem::file_time_type Stamp;
};

void HistoryMonitorTest::init()
{
    ResetProgramState();
    Dir = std::make_unique<TTempDir>();
    Area = std::make_unique<QMdiArea>();
    // Inside the offscreen screen, so that pop-up menus open where they are asked to.
    Area->resize(780, 560);
    Area->show();
    // Keys are sent to the widget that has the focus, and there is one only while the window is
    // active, hence the wait.
    Area->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Area.get()));
    Host = std::make_unique<TTestHost>(*Area);
    // Otherwise text left by an earlier test could pass for a copy made by this one.
    QApplication::clipboard()->clear();
    // Starting an hour back leaves room to step forward many times without reaching the present.
    Stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
}

void HistoryMonitorTest::cleanup()
{
    // The area goes first because it deletes the monitor, which was made with a reference to the
    // host. Only then may the host go, and the folder last.
    Area.reset();
    Monitor = nullptr;
    Host.reset();
    Dir.reset();
}

THistoryMonitor* HistoryMonitorTest::NewWindow()
{
    // The cast gives null for any other kind of window as well, so a wrong type from the factory
    // stops here instead of at a later call.
    auto* monitor = qobject_cast<THistoryMonitor*>(CreateMonitor(HistoryMonitorType, *Host));
    if (!monitor)
        qFatal("the factory gives no history monitor");
    // The area becomes the window's parent and with that its owner.
    Area->addSubWindow(monitor);
    Monitor = monitor;
    return monitor;
}

// As the main window opens a history monitor: set up, then shown and brought to the front.
THistoryMonitor* HistoryMonitorTest::Open(const TTaskCTL& settings)
{
    THistoryMonitor* monitor = NewWindow();
    // Settings come before the window is shown, so that its first appearance already has the saved
    // place, size and state.
    monitor->SetupTask(settings);
    monitor->show();
    Area->setActiveSubWindow(monitor);
    // Lets the events of showing and activating run, so that the focus is in place before a test
    // types.
    QApplication::processEvents();
    return monitor;
}

// Every write gets a stamp of its own, as the mailer's writes seconds apart do.
void HistoryMonitorTest::Write(const std::vector<THistoryEntry>& entries)
{
    // Writing leaves the current time on the file; MoveStamp then replaces it with the test's own.
    WriteHistoryFile(File(), PackedHeader(), entries);
    MoveStamp();
}

void HistoryMonitorTest::WriteBytes(const std::vector<std::uint8_t>& bytes)
{
    ::WriteBytes(File(), bytes);
    MoveStamp();
}

void HistoryMonitorTest::MoveStamp()
{
    // Two seconds apart, the stamps stay different even on a file system that keeps only whole
    // seconds.
    Stamp += std::chrono::seconds(2);
    std::filesystem::last_write_time(File(), Stamp);
}

void HistoryMonitorTest::Paint()
{
    // repaint draws at once, not at some later event. The events run afterwards carry out what the
    // drawing asked for, such as new column widths.
    Grid().viewport()->repaint();
    QApplication::processEvents();
}

void HistoryMonitorTest::ClickCell(int row, int column, Qt::KeyboardModifiers modifiers)
{
    QTableWidget& grid = Grid();
    // The rectangle is in viewport coordinates and depends on scrolling, so it is worked out for
    // each click and the click goes to the viewport, not to the table itself.
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
}

// A right click on the grid, delivered as the window system delivers it.
bool HistoryMonitorTest::OpenPopup(QPoint at)
{
    QWidget* target = Grid().viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // sendEvent returns only when the event has been handled, so the menu must be shown without
    // waiting for it to close; otherwise no test could go on to press keys in it.
    QApplication::sendEvent(target, &click);
    return Popup().isVisible();
}

QStringList HistoryMonitorTest::Cells(int row)
{
    QStringList cells;
    for (int column = 0; column < Columns; ++column) {
        // A cell that was never filled has no item; it counts as empty text.
        const QTableWidgetItem* item = Grid().item(row, column);
        cells << (item ? item->text() : QString());
    }
    return cells;
}

int HistoryMonitorTest::FittedWidth(const std::array<int, Columns>& widths) const
{
    // The window is as wide as its first four columns, End to Address, plus a scaled margin. The
    // columns from Online on are reached by scrolling or widening.
    return widths[0] + widths[1] + widths[2] + widths[3] + Scaled(30);
}

std::array<int, Columns> HistoryMonitorTest::ColumnWidths()
{
    std::array<int, Columns> widths{};
    for (int column = 0; column < Columns; ++column)
        widths[static_cast<std::size_t>(column)] = Grid().columnWidth(column);
    return widths;
}

// Measured in the system's font from the sample texts; column 0 from the time now.
std::array<int, Columns> HistoryMonitorTest::DefaultWidths() const
{
    // The expected widths are computed from the font in use, since fixed pixel numbers would hold
    // for only one machine's fonts.
    const QFontMetrics metrics(QApplication::font());
    const auto width = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    const int average = metrics.averageCharWidth();
    return {width(QString::fromStdString(HistoryMomentText(LocalNow(), Formatter))),
            // The title "Task" with the title row's margins around it.
            std::max(width("555"), width("Task") + 2 * QApplication::style()->pixelMetric(QStyle::PM_HeaderMargin)),
            30 * average,
            width("55555:55555/55555.55555"),
            width("55.55.55"),
            width("12345 Kb"),
            width("12345 Kb"),
            width("55555"),
            36 * average};
}

void HistoryMonitorTest::readShowsHeadingAndRowsWithTheNewestSelected()
{
    std::vector<THistoryEntry> entries = Numbered(3);
    // Byte 0x82 is an e with an acute accent in the DOS code page, and the cell must show it as
    // the Unicode letter.
    entries[1].SystemName = "Gen\x82ve";
    entries[1].Point = 7;
    entries[1].Task = 5;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as "1:02:05".
    entries[1].OnlineSeconds = 3725;
    entries[1].BytesSent = 2048;
    // 1535 / 1024 is just under 1.5, so it rounds down to "1 Kb".
    entries[1].BytesReceived = 1535;
    // An entry without a zone has no address to show, so its cell reads "n/a".
    entries[2].Zone = 0;
    Write(entries);
    Open();
    // Until the first read the grid holds 100 empty rows; the read then cuts it to the number of
    // entries.
    QCOMPARE(Grid().rowCount(), 100);
    QCOMPARE(Grid().columnCount(), Columns);
    for (int column = 0; column < Columns; ++column)
        QCOMPARE(Grid().horizontalHeaderItem(column)->text(), Titles[column]);

    Tick();
    QCOMPARE(Heading(), PackedHeading);
    QCOMPARE(Grid().rowCount(), 3);
    QCOMPARE(Cells(1), (QStringList{"2024-05-06 at 07:08", "  5", "Gen\u00E9ve", "2:280/1.7", "1:02:05", "2 Kb", "1 Kb",
                                    "2", "Zurich"}));
    QCOMPARE(Cells(0)[7], QStringLiteral("1"));
    // A size of zero leaves the cell empty instead of showing "0 Kb".
    QCOMPARE(Cells(0)[5], QString());
    QCOMPARE(Cells(2)[3], QStringLiteral("n/a"));
    QCOMPARE(Cells(2)[7], QStringLiteral("3"));

    // Exactly one range over all nine columns: the row of the newest entry, which is the last in
    // the file and at the bottom of the grid.
    const QList<QTableWidgetSelectionRange> selection = Grid().selectedRanges();
    QCOMPARE(selection.size(), 1);
    QCOMPARE(selection[0].topRow(), 2);
    QCOMPARE(selection[0].bottomRow(), 2);
    QCOMPARE(selection[0].leftColumn(), 0);
    QCOMPARE(selection[0].rightColumn(), Columns - 1);
    QCOMPARE(Grid().currentRow(), 2);
    QCOMPARE(Grid().currentColumn(), Columns - 1);
    // The current cell is in the last column, yet the grid must not have scrolled sideways to it,
    // or the first columns would be out of sight after each read.
    QCOMPARE(Grid().horizontalScrollBar()->value(), 0);
}

void HistoryMonitorTest::appendIsShownAtTheNextTick()
{
    std::vector<THistoryEntry> entries = Numbered(3);
    entries[1].BytesSent = 4096;
    Write(entries);
    Open();
    Tick();
    QCOMPARE(Cells(1)[5], QStringLiteral("4 Kb"));
    // Moves the selection away from the newest row, so that the next read can be seen to bring it
    // back.
    ClickCell(0, 2);
    QCOMPARE(Grid().currentRow(), 0);

    // The mailer packs the file and appends: the row that showed a size now shows none.
    entries = Numbered(4);
    Write(entries);
    // Writing the file alone changes nothing on screen; the window looks only at its tick.
    QCOMPARE(Grid().rowCount(), 3);
    Tick();
    QCOMPARE(Grid().rowCount(), 4);
    // The rewritten second entry has no size, so the old "4 Kb" must be cleared and not left
    // standing in the reused row.
    QCOMPARE(Cells(1)[5], QString());
    QCOMPARE(Cells(3)[7], QStringLiteral("4"));
    QCOMPARE(Grid().currentRow(), 3);
    QCOMPARE(Grid().selectedRanges().size(), 1);
    QCOMPARE(Grid().selectedRanges()[0].topRow(), 3);

    // A file with more than 100 entries shows its newest 100, the newest at the bottom.
    Write(Numbered(130));
    Tick();
    QCOMPARE(Grid().rowCount(), 100);
    QCOMPARE(Cells(0)[7], QStringLiteral("31"));
    QCOMPARE(Cells(99)[7], QStringLiteral("130"));
    Paint();
    // The newest row has to be scrolled into view, not merely be current.
    const QRect newest = Grid().visualRect(Grid().model()->index(99, 0));
    QVERIFY(Grid().viewport()->rect().contains(newest));
}

void HistoryMonitorTest::entryCaughtMidAppendIsNotShown()
{
    Write(Numbered(3));
    Open();
    Tick();
    const QStringList newest = Cells(2);

    // The mailer has written half of the fourth entry when the poll comes.
    Write(Numbered(4));
    std::vector<std::uint8_t> whole = ReadBytes(File());
    std::vector<std::uint8_t> half = whole;
    // With records of 102 bytes the header and four entries take 510. Cutting 51 leaves 459: the
    // header, three whole entries and half of the fourth.
    half.resize(whole.size() - HistoryRecordSize / 2);
    WriteBytes(half);
    Tick();
    QCOMPARE(Grid().rowCount(), 3);
    // The bottom row is still the third entry, so the half one neither adds a row nor shifts the
    // others.
    QCOMPARE(Cells(2), newest);

    // The rest arrives with a later stamp, and that is what makes the window look at the file
    // again.
    WriteBytes(whole);
    Tick();
    QCOMPARE(Grid().rowCount(), 4);
    QCOMPARE(Cells(3)[7], QStringLiteral("4"));
}

void HistoryMonitorTest::sameStampIsNotReadAgain()
{
    Write(Numbered(3));
    Open();
    Tick();
    // A new read would select the newest row, so a selection left on row 0 shows that none took
    // place.
    ClickCell(0, 1);

    // New contents under the old stamp: opening would fail now, so an open would disable the window.
    WriteHistoryFile(File(), PackedHeader(), Numbered(5));
    std::filesystem::last_write_time(File(), Stamp);
    {
        // Opening any file fails while this object lives; the block ends its life before the
        // checks and the later writes.
        const TNoFreeDescriptors noOpen;
        Tick();
    }
    QVERIFY(Monitor->FetchEnabled());
    QCOMPARE(Grid().rowCount(), 3);
    QCOMPARE(Grid().currentRow(), 0);

    // No file at all changes nothing either.
    std::filesystem::remove(File());
    Tick();
    QVERIFY(Monitor->FetchEnabled());
    QCOMPARE(Grid().rowCount(), 3);

    // The same five entries as before, but now with a stamp that has moved, so they are read.
    Write(Numbered(5));
    Tick();
    QCOMPARE(Grid().rowCount(), 5);
}

void HistoryMonitorTest::fileThatCannotBeOpenedDisablesTheMonitor()
{
    const QString enabledCaption = QStringLiteral("[Inbound] Mail History * ") + QString::fromStdString(File());
    Write(Numbered(2));
    Open();
    Tick();
    // The new stamp makes the window try to open the file, which is what has to fail below.
    Write(Numbered(4));
    {
        const TNoFreeDescriptors noOpen;
        Tick();
    }
    QVERIFY(!Monitor->FetchEnabled());
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[Inbound] Mail History * Disabled!"));
    // Copies of one icon share their cache key, so equal keys mean the window shows that very
    // icon.
    QCOMPARE(Monitor->windowIcon().cacheKey(), StopIconBig().cacheKey());
    // The failure disables the monitor but leaves the last good rows on screen.
    QCOMPARE(Grid().rowCount(), 2);

    // Files can be opened again by now, but a disabled monitor does not look.
    Tick();
    QCOMPARE(Grid().rowCount(), 2);

    // Enabled again, it reads only once the stamp moves past the one that failed.
    Type(Qt::Key_E, Qt::ControlModifier);
    QVERIFY(Monitor->FetchEnabled());
    QCOMPARE(Monitor->windowTitle(), enabledCaption);
    Tick();
    // The failed attempt has already noted the file's stamp, so enabling alone brings no second
    // try.
    QCOMPARE(Grid().rowCount(), 2);
    // Only the stamp changes here; the four entries have been in the file since before the
    // failure.
    MoveStamp();
    Tick();
    QCOMPARE(Grid().rowCount(), 4);
}

void HistoryMonitorTest::lookWithoutEntriesChangesOnlyTheHeading_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("heading");
    // The header and an entry take 102 bytes each, so 153 is the header and 51 bytes, and 255 is
    // the header and 153 bytes more.
    QTest::newRow("header only") << 102 << PackedHeading;
    QTest::newRow("half an entry") << 153 << PackedHeading;
    QTest::newRow("an entry and a half") << 255 << PackedHeading;
    // 50 bytes do not hold even the header, so its date and task cannot be given.
    QTest::newRow("part of a header") << 50 << NoInfoHeading;
}

void HistoryMonitorTest::lookWithoutEntriesChangesOnlyTheHeading()
{
    QFETCH(int, bytes);
    QFETCH(QString, heading);
    THistoryEntry oldHeader;
    // A date other than PackedHeader's, so that a heading left from the first read cannot pass for
    // the new one.
    oldHeader.End = {2023, 12, 31, 23, 59, 0};
    WriteHistoryFile(File(), oldHeader, Numbered(3));
    // WriteHistoryFile is called directly for the sake of the other header, so the stamp has to be
    // moved by hand.
    MoveStamp();
    Open();
    Tick();
    QCOMPARE(Heading(), QStringLiteral("History file created/packed on 2023-12-31 at 23:59 by task 1"));
    const QStringList newest = Cells(2);

    WriteHistoryFile(File(), PackedHeader(), Numbered(2));
    std::vector<std::uint8_t> content = ReadBytes(File());
    content.resize(static_cast<std::size_t>(bytes));
    WriteBytes(content);
    Tick();
    QCOMPARE(Heading(), heading);
    // The three rows of the first read stay, although the file now holds less.
    QCOMPARE(Grid().rowCount(), 3);
    QCOMPARE(Cells(2), newest);
    // A file that is too short was still opened, so unlike a failed open it does not disable the
    // monitor.
    QVERIFY(Monitor->FetchEnabled());
}

void HistoryMonitorTest::captionsAndIconFollowDirectionAndEnabled_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("word");
    // The braces widen the constant to int, because a data row takes only values of its column's
    // exact type.
    QTest::newRow("inbound") << int{InboundHistoryTask} << QStringLiteral("Inbound");
    QTest::newRow("outbound") << int{OutboundHistoryTask} << QStringLiteral("Outbound");
}

void HistoryMonitorTest::captionsAndIconFollowDirectionAndEnabled()
{
    QFETCH(int, task);
    QFETCH(QString, word);
    // Before SetupTask the window has only its general caption, with neither a direction nor a
    // file.
    QCOMPARE(NewWindow()->windowTitle(), QStringLiteral("History monitor"));
    // This file does not exist here. The caption is built from the settings alone, and the test
    // never ticks.
    const std::string file = "C:\\MAIL\\INBOUND.HIS";
    Monitor->SetupTask(OpenedSettings(static_cast<std::int16_t>(task), file));
    Monitor->show();
    Area->setActiveSubWindow(Monitor);
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[%1] Mail History * C:\\MAIL\\INBOUND.HIS").arg(word));
    QCOMPARE(Monitor->windowIcon().cacheKey(), GoIconBig().cacheKey());

    // Ctrl+E works wherever the focus is in the window.
    QVERIFY(QApplication::focusWidget() == Monitor || Monitor->isAncestorOf(QApplication::focusWidget()));
    Type(Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[%1] Mail History * Disabled!").arg(word));
    QCOMPARE(Monitor->windowIcon().cacheKey(), StopIconBig().cacheKey());
    // The click moves the focus into the grid, so the same shortcut is now tried from a child
    // widget.
    ClickCell(0, 0);
    Type(Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[%1] Mail History * C:\\MAIL\\INBOUND.HIS").arg(word));
    QCOMPARE(Monitor->windowIcon().cacheKey(), GoIconBig().cacheKey());
    QCOMPARE(int{Monitor->FetchTaskNum()}, task);
    QCOMPARE(Monitor->FetchTaskType(), HistoryMonitorType);
}

void HistoryMonitorTest::disabledSettingsNeverRead()
{
    Write(Numbered(3));
    TTaskCTL settings = OpenedSettings(OutboundHistoryTask, File());
    settings.Enabled = false;
    Open(settings);
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[Outbound] Mail History * Disabled!"));
    QCOMPARE(Monitor->windowIcon().cacheKey(), StopIconBig().cacheKey());
    Tick();
    QCOMPARE(Heading(), QString());
    // Still the 100 empty rows from the start, which shows that the tick read nothing.
    QCOMPARE(Grid().rowCount(), 100);

    Type(Qt::Key_E, Qt::ControlModifier);
    // The ticks while disabled did not note the stamp, so the first tick after enabling reads the
    // file, unlike after a failed open.
    Tick();
    QCOMPARE(Grid().rowCount(), 3);
}

void HistoryMonitorTest::bareTaskNumberWatchesNoFile_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("caption");
    // Task 5 is neither of the two history tasks, and its caption says Outbound.
    QTest::newRow("task 5") << 5 << QStringLiteral("[Outbound] Mail History * No history file");
    QTest::newRow("outbound") << int{OutboundHistoryTask} << QStringLiteral("[Outbound] Mail History * No history file");
    QTest::newRow("inbound") << int{InboundHistoryTask} << QStringLiteral("[Inbound] Mail History * No history file");
}

void HistoryMonitorTest::bareTaskNumberWatchesNoFile()
{
    QFETCH(int, task);
    QFETCH(QString, caption);
    Write(Numbered(3));
    // SetTaskNum gives no file name, whereas SetupTask would. The file written above exists, but
    // the window has not been told of it.
    NewWindow()->SetTaskNum(static_cast<std::int16_t>(task), HistoryMonitorType);
    Monitor->show();
    QCOMPARE(Monitor->windowTitle(), caption);
    // Having no file is not an error: the monitor stays enabled with the go icon, and its ticks
    // simply change nothing.
    QVERIFY(Monitor->FetchEnabled());
    QCOMPARE(Monitor->windowIcon().cacheKey(), GoIconBig().cacheKey());
    Tick();
    QCOMPARE(Heading(), QString());
    QCOMPARE(Grid().rowCount(), 100);
    QCOMPARE(Monitor->windowTitle(), caption);
}

void HistoryMonitorTest::clickOnTheHeadingPolls()
{
    Write(Numbered(2));
    Open();
    // There is no Tick in this test, so the rows below can come only from the click.
    QTest::mouseClick(&Child<QLabel>("pnlHeading"), Qt::LeftButton);
    QCOMPARE(Heading(), PackedHeading);
    QCOMPARE(Grid().rowCount(), 2);
}

void HistoryMonitorTest::copyTakesWholeRowsOfTheSelection()
{
    std::vector<THistoryEntry> entries = Numbered(3);
    entries[2].BytesSent = 2048;
    Write(entries);
    Open();
    Tick();

    // Right after a read: the newest entry alone, all nine cells.
    Type(Qt::Key_C, Qt::ControlModifier);
    const QString newest = QApplication::clipboard()->text();
    // The entry received nothing, so its empty cell shows as two tabs in a row before the cost;
    // nine cells still give eight tabs.
    QCOMPARE(newest, QStringLiteral("2024-05-06 at 07:08\t  1\tHub\t2:280/1\t1:05\t2 Kb\t\t3\tZurich\r\n"));
    QCOMPARE(newest.count('\t'), 8);

    // A selection of two columns still copies the whole rows.
    ClickCell(0, 2);
    // With Shift the selection grows to a block of two rows by two columns, far less than what
    // Copy must take.
    ClickCell(1, 3, Qt::ShiftModifier);
    QCOMPARE(Grid().selectedRanges().size(), 1);
    Type(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), Line(0) + Line(1));

    Type(Qt::Key_A, Qt::ControlModifier);
    const QList<QTableWidgetSelectionRange> all = Grid().selectedRanges();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].topRow(), 0);
    QCOMPARE(all[0].bottomRow(), 2);
    QCOMPARE(all[0].leftColumn(), 0);
    QCOMPARE(all[0].rightColumn(), Columns - 1);
    // Select all leaves the current cell at the end of the last row, the same place a read puts
    // it.
    QCOMPARE(Grid().currentRow(), 2);
    QCOMPARE(Grid().currentColumn(), Columns - 1);
    Type(Qt::Key_C, Qt::ControlModifier);
    // Rows are copied from top to bottom, so the newest entry comes last.
    QCOMPARE(QApplication::clipboard()->text(), Line(0) + Line(1) + newest);
}

void HistoryMonitorTest::popupMenuItemsAndChecks()
{
    struct Expected {
        const char* Name;
        QString Caption;
        QKeySequence Shortcut;
        QString Hint;
    };
    // In the order of the menu. An empty caption marks the separator, for which only the name and
    // the kind are checked.
    const Expected items[] = {
        {"PUEnabledItem", "&Enabled", QKeySequence(Qt::CTRL | Qt::Key_E), ""},
        {"PUDefSizeItem", "&Default size", {}, ""},
        {"PUHorizLinesItem", "&Lines", QKeySequence(Qt::Key_Insert), "Horizontal divider lines between each row"},
        {"PUStrechH", "Stretch h&orizontal", {}, "Stretch window horizontally across main window"},
        {"PUStretchV", "Stretch &vertical", {}, ""},
        {"PUN1", "", {}, ""},
        {"PUCopyItem", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C),
         "Copy selected (or all) information in the log window to the clipboard"},
        {"PUSelectAllItem", "Se&lect all", QKeySequence(Qt::CTRL | Qt::Key_A), "Mark all entries as selected"},
    };
    Open();
    const QList<QAction*> actions = Popup().actions();
    // Checked before the loop, which uses the index of one list to read from the other.
    QCOMPARE(actions.size(), static_cast<qsizetype>(std::size(items)));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const QAction& action = *actions[static_cast<qsizetype>(i)];
        QCOMPARE(action.objectName(), QString::fromLatin1(items[i].Name));
        QCOMPARE(action.isSeparator(), items[i].Caption.isEmpty());
        if (action.isSeparator())
            continue;
        QCOMPARE(action.text(), items[i].Caption);
        QCOMPARE(action.shortcut(), items[i].Shortcut);
        QCOMPARE(action.statusTip(), items[i].Hint);
    }

    const QPoint at(300, 60);
    QVERIFY(OpenPopup(at));
    QVERIFY(Item("PUEnabledItem").isChecked());
    QVERIFY(!Item("PUHorizLinesItem").isChecked());
    QVERIFY(Item("PUStrechH").isEnabled());
    // Right-aligned: the menu ends where the mouse is.
    QCOMPARE(Popup().geometry().right() + 1, Grid().viewport()->mapToGlobal(at).x());
    // Lines and Select all share their letter: the first press picks Lines, Enter runs it.
    Press(&Popup(), Qt::Key_L);
    Press(&Popup(), Qt::Key_Return);
    QVERIFY(!Popup().isVisible());
    QVERIFY(OpenPopup(at));
    QVERIFY(Item("PUHorizLinesItem").isChecked());
    // No other caption has E as its letter, so a single press runs the command at once, without
    // Enter.
    Press(&Popup(), Qt::Key_E);
    QVERIFY(!Monitor->FetchEnabled());
    QVERIFY(OpenPopup(at));
    // The menu is opened again because its checks must follow the monitor's state at each opening.
    QVERIFY(!Item("PUEnabledItem").isChecked());
    Popup().hide();
}

void HistoryMonitorTest::stretchCommandsGoThroughTheHost()
{
    TTaskCTL settings = OpenedSettings(InboundHistoryTask, File());
    settings.Left = 50;
    settings.Top = 40;
    Open(settings);
    const QRect before = Monitor->geometry();
    QVERIFY(OpenPopup());
    // O is the letter of "Stretch h&orizontal", and V below that of "Stretch &vertical".
    Press(&Popup(), Qt::Key_O);
    QCOMPARE(Monitor->geometry(), QRect(0, before.y(), Area->viewport()->width(), before.height()));
    QVERIFY(OpenPopup());
    Press(&Popup(), Qt::Key_V);
    // The second stretch keeps the x and width set by the first, so the two together fill the
    // client area.
    QCOMPARE(Monitor->geometry(), QRect(0, 0, Area->viewport()->width(), Area->viewport()->height()));
}

void HistoryMonitorTest::linesDrawDividersBetweenRows()
{
    Write(Numbered(3));
    Open();
    Tick();
    QTableWidget& grid = Grid();
    // Row 0 is not selected, so its cells show the plain background.
    const QRect cell = grid.visualRect(grid.model()->index(0, 2));
    // Each call grabs the viewport anew, so the pixels show the state after the latest key.
    const auto pixel = [&grid](QPoint at) { return grid.viewport()->grab().toImage().pixel(at); };
    const QPoint bottom(cell.center().x(), cell.bottom());
    const QPoint right(cell.right(), cell.center().y());
    // The system name in this cell is short and left-aligned, so the middle of the cell is bare
    // background.
    const QRgb background = pixel(cell.center());
    const QRgb line = pixel(right);
    // If the two colours were equal, the comparisons below could not tell a line from none. The
    // line between columns is drawn in both states and gives the colour to compare with.
    QVERIFY(line != background);
    QCOMPARE(pixel(bottom), background);

    Type(Qt::Key_Insert);
    QCOMPARE(pixel(bottom), line);
    QCOMPARE(pixel(right), line);
    // The click is in row 1, so row 0 keeps its plain background for the pixels compared.
    ClickCell(1, 1);
    Type(Qt::Key_Insert);
    QCOMPARE(pixel(bottom), background);
    QCOMPARE(pixel(right), line);
}

void HistoryMonitorTest::defaultWidthsFirstColumnFitAndDefaultSize()
{
    Write(Numbered(3));
    Open();
    const std::array<int, Columns> defaults = DefaultWidths();
    QCOMPARE(ColumnWidths(), defaults);
    QCOMPARE(Monitor->width(), FittedWidth(defaults));
    QCOMPARE(Grid().rowHeight(0), QFontMetrics(QApplication::font()).height());
    // Empty cells fit nothing.
    Paint();
    QCOMPARE(ColumnWidths(), defaults);

    Tick();
    Paint();
    // The first drawing with data fits column 0 to its text plus 5 pixels, in place of the default
    // measured from the time now.
    const int fitted = QFontMetrics(Grid().font()).horizontalAdvance(Cells(0)[0]) + 5;
    std::array<int, Columns> expected = defaults;
    expected[0] = fitted;
    QCOMPARE(ColumnWidths(), expected);
    // The window had no saved width, so it follows the fitted column.
    QCOMPARE(Monitor->width(), FittedWidth(expected));

    // Fitted once: the user's widths stay through later drawing and reads.
    Grid().horizontalHeader()->resizeSection(0, 300);
    Grid().horizontalHeader()->resizeSection(2, 50);
    Write(Numbered(4));
    Tick();
    Paint();
    QCOMPARE(Grid().columnWidth(0), 300);
    QCOMPARE(Grid().columnWidth(2), 50);
    // The window keeps the width of the first fit; it follows neither the user's columns nor the
    // later reads.
    QCOMPARE(Monitor->width(), FittedWidth(expected));

    QVERIFY(OpenPopup());
    Press(&Popup(), Qt::Key_D);
    // Default size puts column 0 back to its default too and lets it be fitted once more, which
    // happens only at the next drawing. So the defaults are checked first and the fitted widths
    // after Paint.
    QCOMPARE(ColumnWidths(), defaults);
    QCOMPARE(Monitor->width(), FittedWidth(defaults));
    Paint();
    QCOMPARE(ColumnWidths(), expected);
    QCOMPARE(Monitor->width(), FittedWidth(expected));
}

void HistoryMonitorTest::savedWidthIsKeptWhenColumnZeroIsFitted()
{
    Write(Numbered(2));
    TTaskCTL settings = OpenedSettings(InboundHistoryTask, File());
    settings.Width = 600;
    Open(settings);
    Tick();
    Paint();
    QCOMPARE(Grid().columnWidth(0), QFontMetrics(Grid().font()).horizontalAdvance(Cells(0)[0]) + 5);
    // Column 0 is fitted as usual, but a width from the settings is the user's and must not follow
    // it.
    QCOMPARE(Monitor->width(), 600);

    QVERIFY(OpenPopup());
    Press(&Popup(), Qt::Key_D);
    // Default size gives up the saved 600. This is checked before any Paint, so the widths are the
    // defaults without the fit.
    QCOMPARE(Monitor->width(), FittedWidth(DefaultWidths()));
}

void HistoryMonitorTest::placementFromSettings_data()
{
    QTest::addColumn<int>("pixelsPerInch");
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("placed");
    // A width of 0 or less keeps the window's own; -1 for the height gives the scaled default.
    QTest::newRow("none saved") << 120 << QRect(-5, -1, 0, -1) << QRect(0, 0, -1, 350);
    QTest::newRow("none saved at 96") << 96 << QRect(-1, -1, -3, -1) << QRect(0, 0, -1, 280);
    QTest::newRow("saved") << 96 << QRect(40, 30, 500, 200) << QRect(40, 30, 500, 200);
}

void HistoryMonitorTest::placementFromSettings()
{
    QFETCH(int, pixelsPerInch);
    QFETCH(QRect, saved);
    QFETCH(QRect, placed);
    // Set before the window is made, because its own width already contains a scaled part.
    ScreenPixelsPerInch = static_cast<std::int16_t>(pixelsPerInch);
    TTaskCTL settings = OpenedSettings(OutboundHistoryTask, File());
    settings.Left = static_cast<std::int16_t>(saved.x());
    settings.Top = static_cast<std::int16_t>(saved.y());
    settings.Width = static_cast<std::int16_t>(saved.width());
    settings.Height = static_cast<std::int16_t>(saved.height());
    // Taken before SetupTask; this is the width the window must keep when the settings give none.
    const int ownWidth = NewWindow()->width();
    QCOMPARE(ownWidth, FittedWidth(DefaultWidths()));
    Monitor->SetupTask(settings);
    Monitor->show();
    // A placed width of -1 is only the table's mark for the window's own width, which depends on
    // the font and cannot stand there as a number.
    QCOMPARE(Monitor->geometry(), QRect(placed.topLeft(), QSize(placed.width() < 0 ? ownWidth : placed.width(), placed.height())));
}

void HistoryMonitorTest::minimizedSettingsRestoreToTheirPlace()
{
    TTaskCTL settings = OpenedSettings(InboundHistoryTask, File());
    settings.Minimized = true;
    settings.Left = 40;
    settings.Top = 30;
    settings.Width = 500;
    settings.Height = 200;
    Open(settings);
    QVERIFY(Monitor->isMinimized());
    // The saved place must have been kept while the window was minimized, not replaced by the size
    // of the small one.
    Monitor->showNormal();
    QCOMPARE(Monitor->geometry(), QRect(40, 30, 500, 200));
}

void HistoryMonitorTest::ctrlArrowsScrollByOneColumn()
{
    Write(Numbered(3));
    TTaskCTL settings = OpenedSettings(InboundHistoryTask, File());
    // Narrower than the columns together, so there is something to scroll.
    settings.Width = 250;
    Open(settings);
    Tick();
    ClickCell(1, 0);
    QScrollBar& bar = *Grid().horizontalScrollBar();
    QCOMPARE(bar.value(), 0);
    // Makes sure that two steps to the right fit; otherwise the value would stop short for lack of
    // room.
    QVERIFY(bar.maximum() >= 2);

    Type(Qt::Key_Right, Qt::ControlModifier);
    Type(Qt::Key_Right, Qt::ControlModifier);
    // The bar counts columns, not pixels, so two presses give 2.
    QCOMPARE(bar.value(), 2);
    Type(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(bar.value(), 1);
    // Scrolling leaves the current cell where the click put it.
    QCOMPARE(Grid().currentRow(), 1);
    QCOMPARE(Grid().currentColumn(), 0);

    // With Shift as well the key is the grid's own: it moves the current cell.
    Type(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Grid().currentColumn(), 1);
}

void HistoryMonitorTest::rightAlignedColumnsWidenAndNeverShrink()
{
    std::vector<THistoryEntry> entries = Numbered(2);
    entries[1].Task = 255;
    // 65535 seconds are 18 hours (64800), 12 minutes (720) and 15 seconds, which gives "18:12:15".
    entries[1].OnlineSeconds = 65535;
    entries[1].BytesSent = 2'000'000'000;
    // 1,000,000,000 / 1024 is 976562.5 and rounds up to 976563; the size sent divides evenly into
    // 1953125.
    entries[1].BytesReceived = 1'000'000'000;
    entries[1].Cost = 65535;
    Write(entries);
    Open();
    Tick();
    // The user narrows every column; drawing widens the numbers' columns to their widest text.
    for (int column = 0; column < Columns; ++column)
        Grid().horizontalHeader()->resizeSection(column, 10);
    Paint();
    // Draws once more at the widths the first drawing set, so the values checked are ones that
    // further drawing keeps.
    Paint();
    const QFontMetrics metrics(Grid().font());
    // Right-aligned columns leave 4 pixels beside the text, whereas the fit of column 0 leaves 5.
    const auto fit = [&metrics](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)) + 4; };
    QCOMPARE(Grid().columnWidth(1), fit("255"));
    QCOMPARE(Grid().columnWidth(4), fit("18:12:15"));
    QCOMPARE(Grid().columnWidth(5), fit("1953125 Kb"));
    QCOMPARE(Grid().columnWidth(6), fit("976563 Kb"));
    QCOMPARE(Grid().columnWidth(7), fit("65535"));
    // Left-aligned columns stay as narrow as the user made them, even though their text is cut
    // off.
    QCOMPARE(Grid().columnWidth(2), 10);
    QCOMPARE(Grid().columnWidth(3), 10);
    QCOMPARE(Grid().columnWidth(8), 10);

    const std::array<int, Columns> widened = ColumnWidths();
    // One entry with short numbers: the columns could be narrower now, but they keep the widths
    // they have reached.
    Write(Numbered(1));
    Tick();
    Paint();
    QCOMPARE(Grid().rowCount(), 1);
    for (int column : {1, 4, 5, 6, 7})
        QCOMPARE(Grid().columnWidth(column), widened[static_cast<std::size_t>(column)]);
}

void HistoryMonitorTest::rightAlignedTextEndsAtTheCellsRightEdge()
{
    Write(Numbered(2));
    TTaskCTL settings = OpenedSettings(InboundHistoryTask, File());
    // Wide enough to show columns 1 and 2 in full once each is set to 200 pixels.
    settings.Width = 760;
    Open(settings);
    Tick();
    Paint();
    QTableWidget& grid = Grid();
    grid.horizontalHeader()->resizeSection(1, 200);
    grid.horizontalHeader()->resizeSection(2, 200);
    Paint();
    const QImage image = grid.viewport()->grab().toImage();
    // Row 0 is not selected; the last pixel column of a cell is its dividing line.
    const auto inkColumns = [&image](const QRect& whole) {
        // A cell may reach past the viewport, and pixels outside the image cannot be read.
        const QRect cell = whole.intersected(image.rect());
        int first = -1;
        int last = -1;
        // Stops before the last pixel column and row, where a dividing line would count as ink.
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = cell.top(); y < cell.bottom(); ++y)
                if (IsInk(image.pixel(x, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        // Offsets are counted from the cell's left edge. A cell without ink gives negative values,
        // which fail both checks below.
        return std::pair{first - cell.left(), last - cell.left()};
    };
    const int taskWidth = QFontMetrics(grid.font()).horizontalAdvance(Cells(0)[1]);
    const auto [taskFirst, taskLast] = inkColumns(grid.visualRect(grid.model()->index(0, 1)));
    // With a text 20 pixels wide, for example, ink may start at 176 at the earliest and must end
    // by 197 in the cell of 200. The extra 1 allows for a letter drawn slightly outside its
    // measured width.
    QVERIFY2(taskFirst >= 200 - taskWidth - 3 - 1 && taskLast <= 200 - 3, qPrintable(QString::number(taskFirst)));
    // Left-aligned text starts near the left edge.
    const auto [systemFirst, systemLast] = inkColumns(grid.visualRect(grid.model()->index(0, 2)));
    QVERIFY2(systemFirst >= 0 && systemFirst < 10 && systemLast < 100, qPrintable(QString::number(systemFirst)));
}

void HistoryMonitorTest::fetchTaskCTLGivesTheHistoryFile()
{
    TTaskCTL settings = OpenedSettings(OutboundHistoryTask, File());
    settings.Left = 40;
    settings.Top = 30;
    settings.Width = 500;
    settings.Height = 200;
    Open(settings);
    TTaskCTL saved;
    // Filled with values that differ from the window's, so the checks show that they are
    // overwritten and not just left alone.
    saved.Verbose = true;
    saved.HistoryFile = "old";
    Monitor->FetchTaskCTL(&saved);
    QCOMPARE(saved.HistoryFile, File());
    QCOMPARE(saved.TaskNum, OutboundHistoryTask);
    QCOMPARE(saved.TaskType, HistoryMonitorType);
    QVERIFY(saved.Enabled);
    QVERIFY(!saved.Verbose);
    QVERIFY(!saved.Session);
    QVERIFY(!saved.Minimized);
    QVERIFY(!saved.Maximized);
    QCOMPARE(QRect(saved.Left, saved.Top, saved.Width, saved.Height), QRect(40, 30, 500, 200));

    Type(Qt::Key_E, Qt::ControlModifier);
    Monitor->FetchTaskCTL(&saved);
    QVERIFY(!saved.Enabled);
    // The caption of a disabled monitor no longer names the file, but the settings must, or a
    // saved profile would lose it.
    QCOMPARE(saved.HistoryFile, File());
}

// The system's name comes from the peer: markup shows as typed, a line feed as a blank; and
// a right click on another row leaves the selection for Copy.
void HistoryMonitorTest::peerTextsShowAsTheyAreAndARightClickKeepsTheSelection()
{
    std::vector<THistoryEntry> entries = Numbered(3);
    entries[0].SystemName = "<b>Evil</b>\nBBS";
    Write(entries);
    Open();
    Tick();
    QCOMPARE(Cells(0)[2], QStringLiteral("<b>Evil</b> BBS"));

    const QList<QTableWidgetSelectionRange> before = Grid().selectedRanges();
    QCOMPARE(before.size(), 1);
    QWidget* viewport = Grid().viewport();
    // Row 0 lies outside the selection, which the read put on row 2, so a grid that selects on any
    // button would move it. Press and release are sent separately, as a real click arrives.
    QTest::mousePress(viewport, Qt::RightButton, {}, Grid().visualItemRect(Grid().item(0, 1)).center());
    QTest::mouseRelease(viewport, Qt::RightButton, {}, Grid().visualItemRect(Grid().item(0, 1)).center());
    const QList<QTableWidgetSelectionRange> after = Grid().selectedRanges();
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].topRow(), before[0].topRow());
    QCOMPARE(after[0].bottomRow(), before[0].bottomRow());
}

// Makes the QApplication and runs the private slots as tests. The moc file is included after it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(HistoryMonitorTest)
#include "HistoryMonitorTest.moc"

