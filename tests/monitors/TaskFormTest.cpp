/*
 * Drives a Standard task monitor window through QtTest: records go into a test database, the host
 * polls the window, and the checks read its title, panels, message list, icon and menu. A typical
 * test calls NewForm, then Write and Tick in turn, since a written record is expected in the
 * window only after a poll. Bed and Form are shared by the helpers, and those without a window
 * argument work on Form, so NewForm has to come first. Keyboard, mouse and menu commands are sent
 * to the real widgets, and saved settings are carried from one window to another.
 */
#include "monitors/TaskForm.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <memory>

#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "monitors/MonitorWindow.h"
#include "shell/ProgramSettings.h"
#include "shell/Scaling.h"
#include "support/MonitorTestBed.h"
#include "support/WindowTestSupport.h"

namespace {

constexpr std::int16_t Task = 7;
// 2000-02-29 12:00:00 on the mailer's clock.
constexpr std::uint32_t LeapDayNoon = 951825600;

TActivityRecord Waiting()
{
    return TaskRecord(stActive | stWaiting);
}

TActivityRecord Calling(int node)
{
    return TaskRecord(stActive | stCalling, "1:1/" + std::to_string(node));
}

// The list line expected for the record Calling(node) builds: node 3 is written as "1:1/3" and
// listed as "Calling: 1:1/3". Different nodes give different lines, so a test can tell which line
// was kept, dropped or copied.
QString CallingLine(int node)
{
    return QStringLiteral("Calling: 1:1/%1").arg(node);
}

const QString WaitingLine = QStringLiteral("Waiting for a call or event");
const QString StartedLine = QStringLiteral("Monitoring started");

} // namespace

// QtTest finds the tests through the meta object, so a new test has to be declared among the
// private slots. One object serves them all, which is why whatever a test leaves in the members
// must be cleared between runs.
class TaskFormTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around every test function, and around every row of a test
    // that has a _data slot.
    void init();
    void cleanup();

    void newMonitorShowsStartThenFirstChange();
    void waitingLineReplacesOnlyTheWaitingLineBeforeIt();
    void sessionFillsPanelsInEveryView();
    void externalProgramAndTheInformationItem();
    void textsFromTheRecordShowAsTheyAre();
    void rightClickKeepsTheSelectionForCopy();
    void listKeepsNewest200WithTheNewestSelected();
    void copyTakesSelectedOrAllLines();
    void selectAllAndClear();
    void copyWorksAgainOnceLinesArrive();
    void viewHeightsFollowTheMenuCommands_data();
    void viewHeightsFollowTheMenuCommands();
    void newWindowTakesProgramSettings_data();
    void newWindowTakesProgramSettings();
    void closedDatabaseDisablesUntilReenabledAndOpen();
    void invalidFingerprintStopsBeforeShowingAnything();
    void disabledMonitorIgnoresChangesUntilEnabled();
    void settingsRoundTrip();
    void minimizedSettingsRestoreToTheSavedPlace();

private:
    TTaskForm* NewForm(std::int16_t task = Task);
    TTaskForm* NewWindow();
    void Show(TTaskForm* form);
    void Write(const TActivityRecord& record, std::uint32_t status = 0);
    // Without an argument this polls Form, which must not be null then.
    void Tick(TaskMonitor* monitor = nullptr) { Bed->Host.Tick(monitor ? *monitor : *Form); }
    void Press(QKeyCombination key) { QTest::keyClick(List(), key.key(), key.keyboardModifiers()); }
    void CtrlClickRow(int row) { ::CtrlClickRow(*List(), row); }
    [[nodiscard]] bool OpenPopup(QWidget* on = nullptr);
    QMenu* Popup() { return Child<QMenu>("TaskPopup"); }

    // The defaults for file and line are evaluated where Child is called, so the lookup receives
    // the place in the test that asked for the widget. Through Text, Item or List it receives the
    // line of that helper instead.
    template <typename Widget = QLabel>
    Widget* Child(const char* name, TTaskForm* form = nullptr, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE())
    {
        return &::Child<Widget>(form ? *form : *Form, name, file, line);
    }
    QString Text(const char* name) { return Child(name)->text(); }
    QAction* Item(const char* name) { return Child<QAction>(name); }
    QListWidget* List(TTaskForm* form = nullptr) { return Child<QListWidget>("MonMsgs", form); }
    QStringList Texts(TTaskForm* form = nullptr) { return MessageTexts(*List(form)); }
    [[nodiscard]] std::filesystem::path DatabaseFile() const { return Bed->DatabaseFile(); }

    std::unique_ptr<TMonitorTestBed> Bed;
    TTaskForm* Form = nullptr;
    // The point returned by the last right click in OpenPopup, kept so that a test can compare it
    // with where the menu opened.
    QPoint LastPopupAt;
};

void TaskFormTest::init()
{
    // Tests change globals such as ProgramSettings and ScreenPixelsPerInch, which outlive the bed,
    // so each run begins with a reset and builds its bed after it. If the check below fails,
    // QtTest skips the test function and goes on to the next.
    ResetProgramState();
    Bed = std::make_unique<TMonitorTestBed>();
    QVERIFY(DatabaseOpen);
}

void TaskFormTest::cleanup()
{
    Bed.reset();
    // The window came from the bed, so the pointer is dropped along with it and cannot carry over
    // into the next test.
    Form = nullptr;
}

TTaskForm* TaskFormTest::NewWindow()
{
    auto* form = qobject_cast<TTaskForm*>(Bed->NewWindow(StandardMonitorType));
    // QVERIFY returns without a value and so cannot be used in a function that returns a pointer;
    // qFatal ends the whole run instead.
    if (!form)
        qFatal("the factory gives no Standard monitor");
    return form;
}

// As the New Task Monitor command does it.
TTaskForm* TaskFormTest::NewForm(std::int16_t task)
{
    TTaskForm* form = NewWindow();
    form->SetTaskNum(task, StandardMonitorType);
    Show(form);
    // From here on the helpers work on this window. NewWindow alone leaves Form as it was.
    Form = form;
    return form;
}

void TaskFormTest::Show(TTaskForm* form)
{
    Bed->Show(*form);
}

void TaskFormTest::Write(const TActivityRecord& record, std::uint32_t status)
{
    // The record goes to task 7 whatever number the window was given, so a form made with another
    // task number would not be fed by this helper.
    Bed->Database.WriteTask(Task, record, status);
}

// The status line is there in every view.
bool TaskFormTest::OpenPopup(QWidget* on)
{
    LastPopupAt = RightClick(on ? *on : *Child("ActBrief"));
    return Popup()->isVisible();
}

void TaskFormTest::newMonitorShowsStartThenFirstChange()
{
    NewForm();
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Monitoring started"));
    // The text comes from the real clock, so only its pattern can be checked.
    QVERIFY(QRegularExpression(QStringLiteral("^Created \\d{4}-\\d\\d-\\d\\d at \\d\\d:\\d\\d$"))
                .match(Text("ActBrief"))
                .hasMatch());
    QCOMPARE(Text("ActBriefTime"), QStringLiteral("?"));
    QCOMPARE(Texts(), QStringList{StartedLine});
    QVERIFY(List()->item(0)->isSelected());
    QCOMPARE(QApplication::focusWidget(), List());
    // QIcon has no equality operator; equal cache keys show that the window carries this very
    // icon.
    QCOMPARE(Form->windowIcon().cacheKey(), GoIconBig().cacheKey());

    Write(Waiting());
    Tick();
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Waiting"));
    QCOMPARE(Text("ActBrief"), QStringLiteral("Waiting"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(Text("ActBriefTime")).hasMatch());
    // The extra parentheses keep the macro from splitting the braces at the comma. A list with a
    // single entry does without them.
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine}));

    // A double click on the time panel polls as the timer does.
    Write(TaskRecord(stActive | stProcessingMail, "ARCmail"));
    QTest::mouseDClick(Child("ActBriefTime"), Qt::LeftButton);
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Processing mail"));
    QCOMPARE(Text("ActDetail1"), QStringLiteral("ARCmail"));
    QCOMPARE(Texts().last(), QStringLiteral("Processing mail (ARCmail)"));
}

void TaskFormTest::waitingLineReplacesOnlyTheWaitingLineBeforeIt()
{
    NewForm();
    Write(Waiting());
    Tick();
    Write(Waiting());
    Tick();
    // Two waiting records leave one waiting line, because the second takes the place of the first.
    // Below, a calling line stands between them, so both stay.
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine}));

    Write(Calling(1));
    Tick();
    Write(Waiting());
    Tick();
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine, CallingLine(1), WaitingLine}));

    // Setting the window up again writes its start line after the waiting line.
    Form->SetTaskNum(Task, StandardMonitorType);
    Write(Waiting());
    Tick();
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine, CallingLine(1), WaitingLine, StartedLine, WaitingLine}));
    // Six lines are listed, so row 5 is the newest, and it alone is selected.
    QCOMPARE(List()->selectedItems(), QList<QListWidgetItem*>{List()->item(5)});
}

void TaskFormTest::sessionFillsPanelsInEveryView()
{
    // With verbose off the window is only as high as its status line. The panels must be filled
    // all the same, so that they are right as soon as a larger view is switched on.
    ProgramSettings.DefaultVerbose = false;
    NewForm();
    TActivityRecord session = TaskRecord(stActive | stSession, "FILE.ZIP");
    session.SetActivityCode(1004);
    session.SetSessionFlags(sessEMSI | sessOutbound);
    session.SetSessionStart(LeapDayNoon);
    // The record holds bytes of a DOS code page: 0x81 must arrive as U+00FC and 0x94 as U+00F6, as
    // in code pages 437 and 850. Each escape ends by itself, since the letters n and r after them
    // are not hex digits.
    session.SetRemoteSystem("M\x81nchen BBS");
    session.SetRemoteExtra("J\x94rg");
    session.SetRemoteAddress("2:240/1234.5");
    session.SetFilesSent(3);
    session.SetBytesSent(123456);
    session.SetFilesReceived(1);
    session.SetBytesReceived(2048);
    Write(session);
    Tick();

    // The braces widen the scaled value to the int that height() returns and would refuse a
    // narrowing conversion.
    QCOMPARE(Form->height(), int{Scaled(68)});
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * EMSI Session (Outbound)"));
    QCOMPARE(Text("ActBrief"), QStringLiteral("EMSI Session (Outbound)"));
    QCOMPARE(Text("ActDetail1"), QStringLiteral("Remote: M\u00FCnchen BBS (J\u00F6rg)"));
    QCOMPARE(Text("pnlFldRemoteInfo"), QStringLiteral("M\u00FCnchen BBS (J\u00F6rg)"));
    QCOMPARE(Text("pnlFldRemoteAddress"), QStringLiteral("2:240/1234.5"));
    // The start time is 11016 days and 43200 seconds, so noon is expected as stored. The fixed
    // text also means that the display must not depend on the time zone of the machine.
    QCOMPARE(Text("pnlFldSessTime"), QStringLiteral("Outbound: 2000-02-29, 12:00:00"));
    QCOMPARE(Text("lblFldOutFiles"), QStringLiteral("3"));
    QCOMPARE(Text("lblFldOutBytes"), QStringLiteral("123456"));
    QCOMPARE(Text("lblFldInFiles"), QStringLiteral("1"));
    QCOMPARE(Text("lblFldInBytes"), QStringLiteral("2048"));
    // One poll of one record adds three lines here: the session, the remote system and the file.
    QCOMPARE(Texts(), (QStringList{StartedLine, QStringLiteral("EMSI Session (Outbound)"),
                                   QStringLiteral("Remote: M\u00FCnchen BBS (J\u00F6rg)"),
                                   QStringLiteral("Sending file (FILE.ZIP)")}));
}

void TaskFormTest::externalProgramAndTheInformationItem()
{
    NewForm();
    QCOMPARE(Bed->Post(Task, true, "PACKER 2.1", "Packing mail"), 0);
    Tick();
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * PACKER 2.1"));
    QCOMPARE(Text("ActDetail1"), QStringLiteral("PACKER 2.1"));
    QCOMPARE(Texts(), (QStringList{StartedLine, QStringLiteral(">>> PACKER 2.1"), QStringLiteral("Packing mail")}));

    QVERIFY(OpenPopup(List()->viewport()));
    // QRect::right() is the last column inside the rectangle, so one more gives the edge. The menu
    // is expected to end at the click and open to its left.
    QCOMPARE(Popup()->geometry().right() + 1, LastPopupAt.x());
    QCOMPARE(Item("InfoPopupProgIDItem")->text(), QStringLiteral("PACKER 2.1"));
    QCOMPARE(Item("TaskPopupInfoItem")->text(), QStringLiteral("Information"));
    Popup()->hide();

    // This call names no program, yet the closing line below does, so the monitor has to remember
    // the name from the earlier poll.
    QCOMPARE(Bed->Post(Task, false), 0);
    Tick();
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Inactive"));
    // The first three lines were checked above; mid(3) leaves just those that the end of the
    // program added.
    QCOMPARE(Texts().mid(3), (QStringList{QStringLiteral("<<< PACKER 2.1"), QStringLiteral("Inactive")}));
    QVERIFY(OpenPopup());
    Popup()->hide();
    QCOMPARE(Item("InfoPopupProgIDItem")->text(), QString());
}

// The peer names itself, and programs name their own texts: markup shows as typed, and a
// control character as a blank, on the line it belongs to.
void TaskFormTest::textsFromTheRecordShowAsTheyAre()
{
    NewForm();
    TActivityRecord session = TaskRecord(stActive | stSession, "<h1>BIG</h1>");
    session.SetActivityCode(1004);
    session.SetSessionFlags(sessEMSI | sessOutbound);
    session.SetSessionStart(LeapDayNoon);
    // The line feed and the tab must each become one blank. A line feed that got through would
    // break the text over two lines in the panel and the list.
    session.SetRemoteSystem("<font color=red><b>Evil</b></font>\nNext\tline");
    session.SetRemoteExtra("<i>Sysop</i>");
    session.SetRemoteAddress("<s>2:280/1</s>");
    Write(session);
    Tick();

    const QString system = QStringLiteral("<font color=red><b>Evil</b></font> Next line");
    QCOMPARE(Text("pnlFldRemoteInfo"), system + " (<i>Sysop</i>)");
    QCOMPARE(Text("ActDetail1"), "Remote: " + system + " (<i>Sysop</i>)");
    QCOMPARE(Text("pnlFldRemoteAddress"), QStringLiteral("<s>2:280/1</s>"));
    QCOMPARE(Texts().last(), QStringLiteral("Sending file (<h1>BIG</h1>)"));
    // A QLabel starts with Qt::AutoText, which renders text that looks like markup. Every label in
    // the window is checked, so one added later without the plain format fails here.
    for (const QLabel* label : Form->findChildren<QLabel*>())
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));

    QCOMPARE(Bed->Post(Task, true, "<b>P&Q</b>"), 0);
    Tick();
    QVERIFY(OpenPopup(List()->viewport()));
    // A single ampersand in a menu text marks the shortcut letter and disappears; doubled, it
    // shows as one.
    QCOMPARE(Item("InfoPopupProgIDItem")->text(), QStringLiteral("<b>P&&Q</b>"));
    Popup()->hide();
}

// As on the platform the program comes from: a right click opens the menu over the
// selection and changes nothing in it.
void TaskFormTest::rightClickKeepsTheSelectionForCopy()
{
    NewForm();
    for (int node = 1; node <= 3; ++node) {
        Write(Calling(node));
        Tick();
    }
    // The list holds the start line in row 0 and the calls in rows 1 to 3, with row 3 selected as
    // the newest. The first click takes that away and the next two select rows 1 and 2.
    CtrlClickRow(3);
    CtrlClickRow(1);
    CtrlClickRow(2);
    const QList<QListWidgetItem*> chosen = List()->selectedItems();
    QCOMPARE(chosen.size(), 2);

    // The press and the context menu event the window system sends with it.
    QWidget* viewport = List()->viewport();
    // Row 0 is outside the selection, so a list that selected the row under the right button would
    // be caught.
    const QPoint at(20, List()->visualItemRect(List()->item(0)).center().y());
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menu);
    QVERIFY(Popup()->isVisible());
    QCOMPARE(List()->selectedItems(), chosen);
    Item("TaskPopupCopyItem")->trigger();
    Popup()->hide();
    // Every copied line ends with a carriage return and line feed, the last one included.
    QCOMPARE(QApplication::clipboard()->text(), List()->item(1)->text() + "\r\n" + List()->item(2)->text() + "\r\n");
}

void TaskFormTest::listKeepsNewest200WithTheNewestSelected()
{
    NewForm();
    // The start line and calls 1 to 199 make exactly 200 lines, the limit, so nothing has been
    // dropped yet.
    for (int node = 1; node < 200; ++node) {
        Write(Calling(node));
        Tick();
    }
    QCOMPARE(List()->count(), 200);
    QCOMPARE(Texts().first(), StartedLine);
    // Rows 0 and 3 join the newest line, row 199, which gives three selected lines.
    CtrlClickRow(3);
    CtrlClickRow(0);
    QCOMPARE(List()->selectedItems().size(), 3);

    Write(Calling(200));
    Tick();
    const QStringList texts = Texts();
    QCOMPARE(texts.size(), 200);
    QCOMPARE(texts.first(), CallingLine(1));
    QCOMPARE(texts.last(), CallingLine(200));
    QListWidgetItem* newest = List()->item(199);
    QCOMPARE(List()->selectedItems(), QList<QListWidgetItem*>{newest});
    QCOMPARE(List()->currentItem(), newest);
    // The rectangle is relative to the viewport, so it lies inside only if the list has scrolled
    // down to the new line.
    const QRect shown = List()->visualItemRect(newest);
    QVERIFY(shown.top() >= 0 && shown.bottom() < List()->viewport()->height());
}

void TaskFormTest::copyTakesSelectedOrAllLines()
{
    NewForm();
    for (int node = 1; node <= 5; ++node) {
        Write(Calling(node));
        Tick();
    }
    QListWidget* list = List();
    QCOMPARE(list->count(), 6);
    CtrlClickRow(5); // the newest line, selected by the list, is deselected
    CtrlClickRow(1);
    CtrlClickRow(4);
    Press(Qt::CTRL | Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), list->item(1)->text() + "\r\n" + list->item(4)->text() + "\r\n");

    // A second click on each row removes it from the selection. With nothing selected, the copy
    // takes all six lines, from the start line to call 5.
    CtrlClickRow(1);
    CtrlClickRow(4);
    QVERIFY(list->selectedItems().isEmpty());
    Press(Qt::CTRL | Qt::Key_C);
    QString all;
    for (int row = 0; row < 6; ++row)
        all += list->item(row)->text() + "\r\n";
    QCOMPARE(QApplication::clipboard()->text(), all);
}

void TaskFormTest::selectAllAndClear()
{
    NewForm();
    Write(Waiting());
    Tick();
    Write(Calling(1));
    Tick();
    Press(Qt::CTRL | Qt::Key_A);
    QCOMPARE(List()->selectedItems().size(), 3);

    Press(QKeyCombination(Qt::Key_Delete));
    QCOMPARE(List()->count(), 0);
    // A known text is put on the clipboard first, so that a copy from the empty list would show by
    // replacing it.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    Press(Qt::CTRL | Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));

    // The status line keeps its text; only the list was cleared.
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Calling"));
    Write(Waiting());
    Tick();
    QCOMPARE(Texts(), QStringList{WaitingLine});
}

void TaskFormTest::copyWorksAgainOnceLinesArrive()
{
    NewForm();
    Press(QKeyCombination(Qt::Key_Delete));
    QVERIFY(OpenPopup());
    QVERIFY(!Item("TaskPopupCopyItem")->isEnabled());
    Popup()->hide();

    Write(Waiting());
    Tick();
    // The menu is not opened again before this, so the shortcut must work as soon as a line
    // arrives, without waiting for the popup to refresh its copy item.
    Press(Qt::CTRL | Qt::Key_C);
    QCOMPARE(QApplication::clipboard()->text(), List()->item(0)->text() + "\r\n");
}

void TaskFormTest::viewHeightsFollowTheMenuCommands_data()
{
    QTest::addColumn<int>("pixelsPerInch");
    QTest::newRow("96 ppi") << 96;
    QTest::newRow("144 ppi") << 144;
}

void TaskFormTest::viewHeightsFollowTheMenuCommands()
{
    QFETCH(int, pixelsPerInch);
    // Set before NewForm, so that the window is created under this resolution.
    ScreenPixelsPerInch = static_cast<std::int16_t>(pixelsPerInch);
    NewForm();
    // Three heights are in use: 68 for the status line alone, 197 for verbose without the session
    // view, and 344 for both. A new window starts here with both on.
    QCOMPARE(Form->height(), int{Scaled(344)});
    QCOMPARE(Form->widget()->width(), int{Scaled(363)});
    // Equal limits make the size fixed for the user, so each change of view has to move both
    // limits along with the height.
    QCOMPARE(Form->minimumSize(), Form->maximumSize());
    QVERIFY(!(Form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(List()->geometry(), QRect(Scaled(8), Scaled(48), Scaled(345), Scaled(89)));
    QCOMPARE(Child<QWidget>("pnlActDetail")->geometry(), QRect(Scaled(8), Scaled(176), Scaled(345), Scaled(137)));
    // The statistics rows lie in the group's frame, below its title, the number right of its caption.
    const QRect bytes = Child<QWidget>("lblFldInBytes")->geometry();
    QVERIFY(Child<QWidget>("GroupBox1")->contentsRect().contains(bytes));
    QVERIFY(bytes.top() > Child<QWidget>("lblFldInFiles")->geometry().bottom());
    QVERIFY(bytes.left() > Child<QWidget>("lblInBytes")->geometry().right());
    // Away from its first position, the window shows whether a change of view keeps the top left
    // corner in place.
    Form->move(30, 20);
    const QRect start = Form->geometry();

    Press(QKeyCombination(Qt::Key_Insert));
    QCOMPARE(Form->geometry(), QRect(start.topLeft(), QSize(start.width(), Scaled(68))));
    QVERIFY(!Form->FetchVerbose());

    // Not verbose: the session view changes, the size does not.
    Item("TaskPopupSessionItem")->trigger();
    QVERIFY(!Form->FetchSession());
    QCOMPARE(Form->height(), int{Scaled(68)});

    // The session view was switched off while it was hidden, so verbose now comes back at 197 and
    // not at 344.
    Press(QKeyCombination(Qt::Key_Insert));
    QCOMPARE(Form->geometry(), QRect(start.topLeft(), QSize(start.width(), Scaled(197))));
    Item("TaskPopupSessionItem")->trigger();
    QCOMPARE(Form->height(), int{Scaled(344)});

    // Switching verbose off and on again brings the session view back.
    Press(QKeyCombination(Qt::Key_Insert));
    Press(QKeyCombination(Qt::Key_Insert));
    QCOMPARE(Form->geometry(), start);
}

void TaskFormTest::newWindowTakesProgramSettings_data()
{
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<bool>("session");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<int>("height");
    // The session setting is on but has no effect on the height while verbose is off. It must
    // still be kept, as FetchSession is compared with it.
    QTest::newRow("status line only") << false << true << false << 68;
    QTest::newRow("verbose") << true << false << false << 197;
    QTest::newRow("session, minimized") << true << true << true << 344;
}

void TaskFormTest::newWindowTakesProgramSettings()
{
    QFETCH(bool, verbose);
    QFETCH(bool, session);
    QFETCH(bool, minimized);
    QFETCH(int, height);
    ProgramSettings.DefaultVerbose = verbose;
    ProgramSettings.ShowSessionInfo = session;
    ProgramSettings.DefaultMinimized = minimized;
    NewForm();
    QCOMPARE(Form->isMinimized(), minimized);
    QCOMPARE(Form->FetchVerbose(), verbose);
    QCOMPARE(Form->FetchSession(), session);
    // The third row starts minimized, so the window is restored before its height is measured.
    Form->showNormal();
    QCOMPARE(Form->height(), int{Scaled(height)});

    QVERIFY(OpenPopup());
    Popup()->hide();
    QCOMPARE(Item("TaskPopupEnabledItem")->isChecked(), true);
    QCOMPARE(Item("TaskPopupVerboseItem")->isChecked(), verbose);
    QCOMPARE(Item("TaskPopupSessionItem")->isChecked(), session);
    // The session view is part of the verbose view, so its menu item can be used only while
    // verbose is on.
    QCOMPARE(Item("TaskPopupSessionItem")->isEnabled(), verbose);
}

void TaskFormTest::closedDatabaseDisablesUntilReenabledAndOpen()
{
    NewForm();
    Write(Waiting());
    Tick();
    // The index can no longer be read whole: the timer closes the reader.
    std::filesystem::resize_file(DatabaseFile(), ActivityIndexOffset + 100);
    Tick();
    QVERIFY(!DatabaseOpen);
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * No database access!"));
    QCOMPARE(Form->windowIcon().cacheKey(), ErrIconBig().cacheKey());
    QVERIFY(!Form->FetchEnabled());
    // The failed poll disabled the monitor, so this further one must not add a second error line.
    Tick();
    const QString error = QStringLiteral("No database access!");
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine, error}));
    QCOMPARE(List()->selectedItems(), QList<QListWidgetItem*>{List()->item(2)});

    // Resuming changes the title and the icon but adds no line. The database is still closed, so
    // the next poll reports the error again and the list ends with two of them.
    Press(Qt::CTRL | Qt::Key_E);
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Monitoring resumed"));
    QCOMPARE(Form->windowIcon().cacheKey(), GoIconBig().cacheKey());
    Tick();
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * No database access!"));
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine, error, error}));

    WriteEmptyDatabase(DatabaseFile(), ActivityFileSize);
    // The file is written anew before the host opens it. The second error left the monitor
    // disabled, so it also has to be enabled again before it polls.
    Bed->Host.Open();
    Press(Qt::CTRL | Qt::Key_E);
    Write(Waiting());
    Tick();
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Waiting"));
    // The waiting line is added and not replaced, because the two error lines stand between it and
    // the earlier one.
    QCOMPARE(Texts(), (QStringList{StartedLine, WaitingLine, error, error, WaitingLine}));
}

void TaskFormTest::invalidFingerprintStopsBeforeShowingAnything()
{
    NewForm();
    const QString created = Text("ActBrief");
    TActivityRecord record = Waiting();
    // The message shows the value in hexadecimal without its leading zeros, so 0x0000ABCD appears
    // as ABCD.
    record.SetFingerprint(0x0000ABCD);
    Write(record);
    Tick();
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Invalid activity data fingerprint (ABCD)"));
    QCOMPARE(Texts().last(), QStringLiteral("Invalid activity data fingerprint (ABCD)"));
    QCOMPARE(Form->windowIcon().cacheKey(), ErrIconBig().cacheKey());
    QVERIFY(!Form->FetchEnabled());
    // The error goes to the title, the list and the icon. The status line and its time keep what
    // they showed before, since nothing from such a record may be displayed.
    QCOMPARE(Text("ActBrief"), created);
    QCOMPARE(Text("ActBriefTime"), QStringLiteral("?"));
}

void TaskFormTest::disabledMonitorIgnoresChangesUntilEnabled()
{
    NewForm();
    // The only line is deselected first, so that its selection after the switch can be seen to
    // come back.
    CtrlClickRow(0);
    QVERIFY(List()->selectedItems().isEmpty());
    Press(Qt::CTRL | Qt::Key_E);
    // Switching shows the newest line again, as a new line would.
    QCOMPARE(List()->selectedItems(), QList<QListWidgetItem*>{List()->item(0)});
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Monitoring disabled"));
    QCOMPARE(Form->windowIcon().cacheKey(), StopIconBig().cacheKey());
    Write(Waiting());
    Tick();
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Monitoring disabled"));
    QCOMPARE(Texts(), QStringList{StartedLine});

    Item("TaskPopupEnabledItem")->trigger();
    QVERIFY(Item("TaskPopupEnabledItem")->isChecked());
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Monitoring resumed"));
    // No record was written since the monitor was enabled; the one written while it was disabled
    // must be picked up now.
    Tick();
    QCOMPARE(Form->windowTitle(), QStringLiteral("[7  ] * Waiting"));
}

void TaskFormTest::settingsRoundTrip()
{
    NewForm();
    QCOMPARE(Bed->Post(Task, true, "PACKER"), 0);
    Tick();
    TTaskForm* saved = Form;
    Press(QKeyCombination(Qt::Key_Insert));
    saved->move(40, 30);
    Press(Qt::CTRL | Qt::Key_E);

    TTaskCTL settings;
    // A value put there beforehand shows whether FetchTaskCTL clears the field or merely leaves it
    // alone.
    settings.HistoryFile = "left over";
    saved->FetchTaskCTL(&settings);
    QCOMPARE(settings.Verbose, false);
    QCOMPARE(settings.Session, true);
    QCOMPARE(settings.Enabled, false);
    QCOMPARE(settings.Minimized, false);
    QCOMPARE(settings.Left, std::int16_t{40});
    QCOMPARE(settings.Top, std::int16_t{30});
    QCOMPARE(settings.Height, Scaled(68));
    QCOMPARE(settings.TaskNum, Task);
    QCOMPARE(settings.TaskType, StandardMonitorType);
    // The running program's name is the Standard monitor's own business.
    QVERIFY(settings.HistoryFile.empty());

    // Form still points to the saved window, so the new one is passed to the helpers by name.
    TTaskForm* restored = NewWindow();
    restored->SetupTask(settings);
    Show(restored);
    QCOMPARE(restored->geometry(), saved->geometry());
    QCOMPARE(restored->windowTitle(), QStringLiteral("[7  ] * Monitoring disabled"));
    QCOMPARE(restored->windowIcon().cacheKey(), StopIconBig().cacheKey());
    QVERIFY(!restored->FetchVerbose());
    QVERIFY(restored->FetchSession());
    // The start line is written even when the window is restored as disabled; the poll below must
    // then add nothing.
    QCOMPARE(Texts(restored), QStringList{StartedLine});
    Write(Waiting());
    Tick(restored);
    QCOMPARE(Texts(restored), QStringList{StartedLine});
}

void TaskFormTest::minimizedSettingsRestoreToTheSavedPlace()
{
    TTaskCTL settings;
    settings.Verbose = true;
    settings.Enabled = true;
    settings.Minimized = true;
    settings.Left = 100;
    settings.Top = 50;
    settings.TaskNum = Task;
    // Not used: the window keeps its width and takes its view's height.
    settings.Width = 10;
    settings.Height = 10;
    // NewWindow does not set Form, which is null in this test, so the helpers that rely on it
    // cannot be used here.
    TTaskForm* form = NewWindow();
    const int width = form->width();
    form->SetupTask(settings);
    Show(form);
    QVERIFY(form->isMinimized());
    QCOMPARE(form->windowTitle(), QStringLiteral("[7  ] * Monitoring started"));
    TTaskCTL saved;
    form->FetchTaskCTL(&saved);
    QVERIFY(saved.Minimized);
    // The settings are fetched while the window is minimized and must hold the place and size it
    // will return to. Verbose is on and Session is left at its default, which gives the height of
    // 197.
    QCOMPARE(QRect(saved.Left, saved.Top, saved.Width, saved.Height), QRect(100, 50, width, Scaled(197)));
    form->showNormal();
    QCOMPARE(form->geometry(), QRect(100, 50, width, Scaled(197)));
}

// Supplies main with a QApplication, which widgets need. The class is defined in a source file, so
// the moc output has to be included after it.
QTEST_MAIN(TaskFormTest)
#include "TaskFormTest.moc"
