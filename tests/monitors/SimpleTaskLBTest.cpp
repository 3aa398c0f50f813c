/*
 * Runs the task monitor window that consists of one message list against a test database. A test
 * writes an activity record or posts a program, calls Tick to make the monitor poll, and then
 * reads the caption, the icon and the list; a written record has no effect before a tick. The
 * fixture base supplies the bed and the current monitor, which has to be created before the list
 * can be looked at. init and cleanup put a new bed around each test.
 */
#include "monitors/SimpleTaskLB.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <memory>

#include "common/MonitorTypes.h"
#include "monitors/MonitorWindow.h"
#include "support/MonitorWindowFixture.h"

namespace {

TActivityRecord Waiting()
{
    return TaskRecord(stActive | stWaiting);
}

TActivityRecord Calling(int node)
{
    return TaskRecord(stActive | stCalling, "1:1/" + std::to_string(node));
}

// Inbound EMSI, as sessOutbound is missing. In the tests below code 1004 gives the line "Sending
// file" with the file name, while 1007 lists nothing.
TActivityRecord Session(std::uint32_t start, std::uint16_t code, const std::string& file)
{
    TActivityRecord record = TaskRecord(stActive | stSession, file);
    record.SetSessionFlags(sessEMSI);
    record.SetSessionStart(start);
    record.SetActivityCode(code);
    record.SetRemoteSystem("Far Point");
    return record;
}

QString CallingLine(int node)
{
    return QStringLiteral("Calling: 1:1/%1").arg(node);
}

const QString WaitingLine = QStringLiteral("Waiting for a call or event");
const QString StartedLine = QStringLiteral("Monitoring started");

} // namespace

// QObject has to be the first base, as moc requires.
class SimpleTaskLBTest : public QObject, private TMonitorWindowFixture<TSimpleTaskLB> {
    Q_OBJECT

public:
    // Task 12 is the one watched; captions show it padded to three places, as "[12 ]".
    SimpleTaskLBTest() : TMonitorWindowFixture(SimpleMonitorType, 12) {}

private slots:
    void init();
    void cleanup();

    void createdThroughTheNewTaskDialog();
    void listFillsTheResizableWindow_data();
    void listFillsTheResizableWindow();
    void captionFollowsTheBriefTextAndOnlyEventsAreListed();
    void sessionFileLineIsListedOnceUntilItChanges();
    void callingLineIsListedAgainOnlyAfterAStateThatChangedTheMemory_data();
    void callingLineIsListedAgainOnlyAfterAStateThatChangedTheMemory();
    void externalProgramAndThePopupMenu();
    void listKeepsNewest200AndCopiesChosenLines();
    void selectAllClearAndCopyOnAnEmptyList();
    void stretchCommandsSpanTheClientArea();
    void pollErrorDisablesWithTheErrorInCaptionAndList();
    void disabledMonitorIgnoresChangesUntilEnabled();
    void setupTaskAppliesStoredStateAndPlace_data();
    void setupTaskAppliesStoredStateAndPlace();
    void newWindowStartsMinimizedWhenSetSo();

private:
    // Keys go to the list, which has the focus in a newly shown window.
    void Press(QKeyCombination key) { QTest::keyClick(List(), key.key(), key.keyboardModifiers()); }
    // Hides the fixture's function of the same name. The menu is asked for on the viewport,
    // because in a scroll area that is the widget under the mouse.
    [[nodiscard]] bool OpenPopup() { return TMonitorWindowFixture::OpenPopup(*List()->viewport()); }
    QListWidget* List(TaskMonitor* monitor = nullptr) { return Find<QListWidget>("MonMsgs", monitor); }
    QStringList Texts(TaskMonitor* monitor = nullptr) { return MessageTexts(*List(monitor)); }
};

void SimpleTaskLBTest::init()
{
    QVERIFY(SetUpBed());
}

void SimpleTaskLBTest::cleanup()
{
    TearDownBed();
}

void SimpleTaskLBTest::createdThroughTheNewTaskDialog()
{
    // The dialog gets the task number and the key that picks this type; the qobject_cast below
    // gives null for a window of another class.
    TaskMonitor* created = Bed->NewWindowThroughDialog(QStringLiteral("12"), Qt::Key_P);
    QVERIFY(created);
    Monitor = qobject_cast<TSimpleTaskLB*>(created);
    QVERIFY(Monitor);
    QCOMPARE(LastNewMonitorType, SimpleMonitorType);
    QCOMPARE(Monitor->FetchTaskType(), SimpleMonitorType);
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Monitoring started"));
    QCOMPARE(Texts(), QStringList{StartedLine});

    Write(Waiting());
    Tick();
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Waiting"));
}

void SimpleTaskLBTest::listFillsTheResizableWindow_data()
{
    QTest::addColumn<int>("pixelsPerInch");
    QTest::newRow("96 ppi") << 96;
    QTest::newRow("144 ppi") << 144;
}

void SimpleTaskLBTest::listFillsTheResizableWindow()
{
    QFETCH(int, pixelsPerInch);
    // Has to be set before the window is made, since the sizes checked below are scaled by it.
    ScreenPixelsPerInch = static_cast<std::int16_t>(pixelsPerInch);
    NewMonitor();
    QCOMPARE(Monitor->size(), QSize(Scaled(313), Scaled(169)));
    QCOMPARE(Monitor->widget(), List());
    QVERIFY(Monitor->minimumSize() != Monitor->maximumSize());
    QVERIFY(Monitor->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(Monitor->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The desktop's font in place of the designed 8 points.
    QCOMPARE(List()->font().pointSize(), QApplication::font().pointSize());
    QVERIFY(!List()->font().bold());
    QCOMPARE(List()->toolTip(), QStringLiteral("Task monitor"));
    QCOMPARE(List()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(List()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(QApplication::focusWidget(), List());

    // Whatever the frame and title bar take, the list takes all the rest.
    const QSize frame = Monitor->size() - List()->size();
    Monitor->resize(500, 300);
    QCOMPARE(Monitor->size(), QSize(500, 300));
    QCOMPARE(List()->size(), QSize(500, 300) - frame);
    // A bound on the frame, because the comparison above would also hold if the list left a wide
    // fixed margin free.
    QVERIFY(frame.width() < 20 && frame.height() < 60);
}

void SimpleTaskLBTest::captionFollowsTheBriefTextAndOnlyEventsAreListed()
{
    NewMonitor();
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Monitoring started"));
    QCOMPARE(Monitor->windowIcon().cacheKey(), GoIconBig().cacheKey());
    Write(Waiting());
    Tick();
    // The same state written a second time adds no second line.
    Write(Waiting());
    Tick();
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Waiting"));
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine}));

    // The detail line has no place here: the text shows only in the event line.
    Write(TaskRecord(stActive | stProcessingMail, "ARCmail"));
    Tick();
    // The server state reaches the caption but not the list, so the mail line stays the last one.
    Write(TaskRecord(stActive | stServer, "3 users"));
    Tick();
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * TBServer"));
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine, QStringLiteral("Processing mail (ARCmail)")}));

    // A call without a number changes nothing at all.
    Write(TaskRecord(stActive | stCalling));
    Tick();
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * TBServer"));
    QCOMPARE(Texts().size(), 3);
}

// The remembered file line decides: a.zip twice gives one line, b.zip a new one. Code 1007 lists
// nothing and leaves the memory alone, so going back to 1004 with b.zip is no news. That makes
// five lines with the starting one, and the new session's lines begin at index 5.
void SimpleTaskLBTest::sessionFileLineIsListedOnceUntilItChanges()
{
    NewMonitor();
    Write(Session(1000, 1004, "a.zip"));
    Tick();
    Write(Session(1000, 1004, "a.zip"));
    Tick();
    Write(Session(1000, 1004, "b.zip"));
    Tick();
    Write(Session(1000, 1007, "b.zip"));
    Tick();
    Write(Session(1000, 1004, "b.zip"));
    Tick();
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * EMSI Session (Inbound)"));
    QCOMPARE(Texts(), (QStringList{StartedLine, QStringLiteral("EMSI Session (Inbound)"),
                                   QStringLiteral("Remote: Far Point"), QStringLiteral("Sending file (a.zip)"),
                                   QStringLiteral("Sending file (b.zip)")}));

    // A new session starts with a fresh memory.
    Write(Session(2000, 1004, "b.zip"));
    Tick();
    QCOMPARE(Texts().mid(5), (QStringList{QStringLiteral("EMSI Session (Inbound)"), QStringLiteral("Remote: Far Point"),
                                          QStringLiteral("Sending file (b.zip)")}));
}

// Being listed and changing the memory are separate things. Waiting does both, Frozen is listed
// but the same call is not listed again after it, and bare stActive lists nothing yet makes the
// call appear twice.
void SimpleTaskLBTest::callingLineIsListedAgainOnlyAfterAStateThatChangedTheMemory_data()
{
    QTest::addColumn<std::uint32_t>("between");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("waiting") << (stActive | stWaiting) << QStringList{CallingLine(1), WaitingLine, CallingLine(1)};
    QTest::newRow("frozen") << (stActive | stFrozen) << QStringList{CallingLine(1), QStringLiteral("Frozen")};
    // Converted explicitly, because a row's value must have exactly the type of its column.
    QTest::newRow("active") << std::uint32_t{stActive} << QStringList{CallingLine(1), CallingLine(1)};
}

void SimpleTaskLBTest::callingLineIsListedAgainOnlyAfterAStateThatChangedTheMemory()
{
    QFETCH(std::uint32_t, between);
    QFETCH(QStringList, lines);
    NewMonitor();
    Write(Calling(1));
    Tick();
    Write(TaskRecord(between));
    Tick();
    Write(Calling(1));
    Tick();
    // Skips the "Monitoring started" line that the window begins with.
    QCOMPARE(Texts().mid(1), lines);
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Calling"));
}

void SimpleTaskLBTest::externalProgramAndThePopupMenu()
{
    NewMonitor();
    QCOMPARE(Bed->Post(Task, true, "PACKER 2.1", "Packing mail"), 0);
    Tick();
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * PACKER 2.1"));
    QCOMPARE(Texts(), (QStringList{StartedLine, QStringLiteral(">>> PACKER 2.1"), QStringLiteral("Packing mail")}));

    QVERIFY(OpenPopup());
    // The menu opens to the left of the asked point. QRect::right() is the last pixel inside, so 1
    // is added to get the edge.
    QCOMPARE(Popup()->geometry().right() + 1, LastPopupAt.x());
    QStringList names;
    for (QAction* item : Popup()->actions())
        names << item->objectName();
    QCOMPARE(names, (QStringList{"EnabledItem", "ClearItem", "StretchHItem", "StretchVItem", "N1", "CopyItem",
                                 "PUSelectAllItem", "InfoItem"}));
    QVERIFY(Item("EnabledItem")->isChecked());
    QVERIFY(Item("CopyItem")->isEnabled());
    QVERIFY(Item("StretchHItem")->isEnabled());
    QCOMPARE(Item("InfoItem")->text(), QStringLiteral("&Information"));
    QCOMPARE(Item("InfoPopupProgIDItem")->text(), QStringLiteral("PACKER 2.1"));
    QCOMPARE(Item("StretchVItem")->toolTip(), QStringLiteral("Stretch window vertically across main window"));
    QCOMPARE(Item("StretchVItem")->statusTip(), Item("StretchVItem")->toolTip());
    Popup()->hide();

    // The end is posted without a name, yet the closing "<<<" line still gives it.
    QCOMPARE(Bed->Post(Task, false), 0);
    Tick();
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Inactive"));
    QCOMPARE(Texts().mid(3), (QStringList{QStringLiteral("<<< PACKER 2.1"), QStringLiteral("Inactive")}));
    QVERIFY(OpenPopup());
    // With the task inactive the program name is empty in this window's menu, though the list has
    // just named it.
    QCOMPARE(Item("InfoPopupProgIDItem")->text(), QString());
    Popup()->hide();

    // While the window is minimized both stretch commands are grey, but the menu itself still
    // opens.
    Monitor->showMinimized();
    QVERIFY(OpenPopup());
    QVERIFY(!Item("StretchHItem")->isEnabled());
    QVERIFY(!Item("StretchVItem")->isEnabled());
    Popup()->hide();
}

void SimpleTaskLBTest::listKeepsNewest200AndCopiesChosenLines()
{
    NewMonitor();
    // With the starting line this makes 201 lines, one over the limit, so the starting line goes
    // and the call to node 1 comes first.
    for (int node = 1; node <= 200; ++node) {
        Write(Calling(node));
        Tick();
    }
    const QStringList texts = Texts();
    QCOMPARE(texts.size(), 200);
    QCOMPARE(texts.first(), CallingLine(1));
    QCOMPARE(texts.last(), CallingLine(200));
    QListWidget* list = List();
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(199)});

    // Row 199 was selected as the newest, so this Ctrl+click takes it out. Rows 1 and 4 are then
    // copied, each ended by CR LF, the last one too.
    CtrlClickRow(*list, 199);
    CtrlClickRow(*list, 1);
    CtrlClickRow(*list, 4);
    Press(Qt::CTRL | Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), list->item(1)->text() + "\r\n" + list->item(4)->text() + "\r\n");

    CtrlClickRow(*list, 1);
    CtrlClickRow(*list, 4);
    QVERIFY(list->selectedItems().isEmpty());
    // With nothing selected, Copy takes the whole list. 200 lines, each with its own line end,
    // split into 201 parts, the last of them empty.
    Press(Qt::CTRL | Qt::Key_C);
    const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    QCOMPARE(copied.size(), 201);
    QCOMPARE(copied.first(), list->item(0)->text());
    QCOMPARE(copied.at(199), list->item(199)->text());
    QCOMPARE(copied.last(), QString());
}

void SimpleTaskLBTest::selectAllClearAndCopyOnAnEmptyList()
{
    NewMonitor();
    Write(Waiting());
    Tick();
    Press(Qt::CTRL | Qt::Key_A);
    QCOMPARE(List()->selectedItems().size(), 2);

    Press(QKeyCombination(Qt::Key_Delete));
    QCOMPARE(List()->count(), 0);
    QVERIFY(OpenPopup());
    QVERIFY(!Item("CopyItem")->isEnabled());
    Popup()->hide();
    // A text put there beforehand shows that copying from an empty list does not clear the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    Press(Qt::CTRL | Qt::Key_A);
    Press(Qt::CTRL | Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(List()->count(), 0);

    // The caption keeps the state; the next event is the first line again, and Copy works
    // by its shortcut though the menu showed it grey.
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Waiting"));
    Write(Calling(1));
    Tick();
    Press(Qt::CTRL | Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), List()->item(0)->text() + "\r\n");
}

void SimpleTaskLBTest::stretchCommandsSpanTheClientArea()
{
    NewMonitor();
    // Away from both edges, so a change on the wrong axis would show. The geometry is set anew
    // before the second command because the first one has changed it.
    Monitor->setGeometry(50, 40, 300, 150);
    Item("StretchHItem")->trigger();
    QCOMPARE(Monitor->geometry(), QRect(0, 40, Bed->Area.width(), 150));
    Monitor->setGeometry(50, 40, 300, 150);
    Item("StretchVItem")->trigger();
    QCOMPARE(Monitor->geometry(), QRect(50, 0, 300, Bed->Area.height()));
}

void SimpleTaskLBTest::pollErrorDisablesWithTheErrorInCaptionAndList()
{
    NewMonitor();
    // The file now ends 100 bytes past ActivityIndexOffset, so the next poll fails and leaves the
    // database closed.
    std::filesystem::resize_file(Bed->DatabaseFile(), ActivityIndexOffset + 100);
    Tick();
    QVERIFY(!DatabaseOpen);
    const QString error = QStringLiteral("No database access!");
    QCOMPARE(Monitor->windowTitle(), "[12 ] * " + error);
    QCOMPARE(Monitor->windowIcon().cacheKey(), ErrIconBig().cacheKey());
    QVERIFY(!Monitor->FetchEnabled());
    // The stopped monitor adds nothing on a further tick, so the error is listed once.
    Tick();
    QCOMPARE(Texts(), (QStringList{StartedLine, error}));
    QCOMPARE(List()->selectedItems(), QList<QListWidgetItem*>{List()->item(1)});

    // Resuming resets caption and icon although the database is still closed; the file is rebuilt
    // and reopened before the next tick needs it.
    Press(Qt::CTRL | Qt::Key_E);
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Monitoring resumed"));
    QCOMPARE(Monitor->windowIcon().cacheKey(), GoIconBig().cacheKey());

    WriteEmptyDatabase(Bed->DatabaseFile(), ActivityFileSize);
    Bed->Host.Open();
    TActivityRecord record = Waiting();
    record.SetFingerprint(0x12345678);
    Write(record);
    Tick();
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Invalid activity data fingerprint (12345678)"));
    QCOMPARE(Texts().last(), QStringLiteral("Invalid activity data fingerprint (12345678)"));
    QVERIFY(!Monitor->FetchEnabled());
}

void SimpleTaskLBTest::disabledMonitorIgnoresChangesUntilEnabled()
{
    NewMonitor();
    Press(Qt::CTRL | Qt::Key_E);
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Monitoring disabled"));
    QCOMPARE(Monitor->windowIcon().cacheKey(), StopIconBig().cacheKey());
    QVERIFY(OpenPopup());
    QVERIFY(!Item("EnabledItem")->isChecked());
    Popup()->hide();
    Write(Waiting());
    Tick();
    // Disabling is told in the caption alone, and the waiting record is not taken up while the
    // monitor is off.
    QCOMPARE(Texts(), QStringList{StartedLine});

    Item("EnabledItem")->trigger();
    QVERIFY(Item("EnabledItem")->isChecked());
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ] * Monitoring resumed"));
    // The record written while the monitor was off is still the current one, so the first tick
    // after resuming lists it. The resuming itself adds no line.
    Tick();
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine}));
}

void SimpleTaskLBTest::setupTaskAppliesStoredStateAndPlace_data()
{
    AddStoredStateColumns();
    QTest::newRow("normal") << false << false << true;
    QTest::newRow("minimized before maximized") << true << true << true;
    QTest::newRow("maximized, disabled") << false << true << false;
}

void SimpleTaskLBTest::setupTaskAppliesStoredStateAndPlace()
{
    QFETCH(bool, minimized);
    QFETCH(bool, maximized);
    QFETCH(bool, enabled);
    const TTaskCTL settings = StoredSettings();
    // The window that DefaultMinimized made minimized still takes the stored state.
    ProgramSettings.DefaultMinimized = true;
    Monitor = NewWindow();
    Monitor->SetupTask(settings);
    Bed->Show(*Monitor);

    QCOMPARE(Monitor->isMinimized(), minimized);
    // Minimized wins when both are stored, and what is saved afterwards no longer says maximized.
    QCOMPARE(Monitor->isMaximized(), maximized && !minimized);
    QCOMPARE(Monitor->windowTitle(),
             enabled ? QStringLiteral("[12 ] * Monitoring started") : QStringLiteral("[12 ] * Monitoring disabled"));
    // The starting line is listed even when the window starts disabled and its caption says so.
    QCOMPARE(Texts(), QStringList{StartedLine});

    TTaskCTL saved;
    Monitor->FetchTaskCTL(&saved);
    QCOMPARE(saved.Minimized, settings.Minimized);
    QCOMPARE(saved.Maximized, maximized && !minimized);
    QCOMPARE(saved.Enabled, enabled);
    // The normal geometry is saved, not that of the minimized or maximized window, and showNormal
    // below returns to it.
    QCOMPARE(QRect(saved.Left, saved.Top, saved.Width, saved.Height), QRect(30, 20, 400, 300));
    QCOMPARE(saved.TaskType, SimpleMonitorType);
    QVERIFY(!saved.Verbose && !saved.Session);
    QVERIFY(saved.HistoryFile.empty());
    Monitor->showNormal();
    QCOMPARE(Monitor->geometry(), QRect(30, 20, 400, 300));
}

void SimpleTaskLBTest::newWindowStartsMinimizedWhenSetSo()
{
    ProgramSettings.DefaultMinimized = true;
    NewMonitor();
    QVERIFY(Monitor->isMinimized());
    // Starting minimized must not lose the designed size.
    Monitor->showNormal();
    QCOMPARE(Monitor->size(), QSize(Scaled(313), Scaled(169)));
}

QTEST_MAIN(SimpleTaskLBTest)
#include "SimpleTaskLBTest.moc"
