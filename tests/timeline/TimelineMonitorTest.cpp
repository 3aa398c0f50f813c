/*
 * Drives the timeline window as a user and the main window would. States are written to a database
 * file, a tick carries them through the feed into the history, and the window's poll turns the
 * history into strips. The tests then look at the model, hover, click and use the popup menu. Time
 * comes from the member Now, which the window reads through a function, so no test waits for the
 * clock.
 */
#include "timeline/TimelineMonitor.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "common/DateTime.h"
#include "support/DatabaseFile.h"
#include "support/DatabaseFileReads.h"
#include "support/MonitorTestBed.h"
#include "support/TimelineStrips.h"
#include "timeline/StateFeed.h"
#include "timeline/StateHistory.h"
#include "timeline/TimelineView.h"

namespace {

const std::uint32_t T0 = DateTimeToUnix({2024, 6, 3, 8, 0, 0});
constexpr std::uint16_t Line = 5;
constexpr std::uint16_t OtherLine = 9;

} // namespace

class TimelineMonitorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after each test function, so each test starts with its
    // own database, history and window.
    void init();
    void cleanup();

    void stripsShowTheStatesWrittenWithTheirClassesAndBounds();
    void hoverTellsTheStretchsTextsAndTimes();
    void aClickOnAStripNamesItsTask();
    void drawsOnlyOnAChangeOrOnceAMinute();
    void popupChoosesTheHoursAndTheTasks();
    void setupTimelineGivesBackWhatAProfileKeeps();

private:
    // What the main window's tick does: the tick's reads into the history, then the
    // window's poll.
    void Tick()
    {
        // The order matters: the feed needs the refreshed reads, and the window finds new states
        // only after the feed has put them into the history.
        Reads->Refresh();
        Feed->Tick(*Reads, Now);
        Timeline->FormClick(nullptr);
    }
    void WriteAt(std::uint32_t at, std::uint16_t task, const TActivityRecord& record)
    {
        // Set before the tick, so that the feed stamps the state with the same time the window
        // reads.
        Now = at;
        WriteTask(Bed->DatabaseFile(), task, record, record.State());
        Tick();
    }
    // Line 5 waits, rings, holds an outbound session and waits again; line 9 processes mail.
    void PlayADay()
    {
        WriteAt(T0, Line, TaskRecord(stActive | stWaiting));
        WriteAt(T0 + 600, Line, TaskRecord(stActive | stRing));
        WriteAt(T0 + 660, Line, SessionRecord(sessEMSI | sessOutbound, "Hub", T0));
        WriteAt(T0 + 1800, OtherLine, TaskRecord(stActive | stProcessingMail, "Tossing"));
        WriteAt(T0 + 2400, Line, TaskRecord(stActive | stWaiting));
        // Moves the clock on without a new record, so the waiting that is still open gets a length
        // of 600 seconds.
        Now = T0 + 3000;
        Tick();
    }
    [[nodiscard]] std::vector<TBounds> Bounds(std::size_t strip) const
    {
        // The leading :: is needed, because inside the class the name Bounds means this method and
        // not the helper of the same name.
        return ::Bounds(Timeline->View().Model().Strips().at(strip));
    }
    TTimelineView& View() { return *Timeline->findChild<TTimelineView*>(QStringLiteral("TimelineView")); }
    QAction* Item(const char* name) { return Timeline->findChild<QAction*>(QString::fromLatin1(name)); }

    std::unique_ptr<TMonitorTestBed> Bed;
    std::unique_ptr<TStateHistory> History;
    std::unique_ptr<TStateFeed> Feed;
    std::unique_ptr<TDatabaseFileReads> Reads;
    // Not owned here: the area takes over the window in addSubWindow, so it is deleted together
    // with Bed.
    TTimelineMonitor* Timeline = nullptr;
    std::uint32_t Now = T0;
};

void TimelineMonitorTest::init()
{
    Bed = std::make_unique<TMonitorTestBed>();
    History = std::make_unique<TStateHistory>();
    Feed = std::make_unique<TStateFeed>(*History);
    Reads = std::make_unique<TDatabaseFileReads>(Bed->DatabaseFile());
    // The function reads Now at each call, so a test moves the window's time by setting the
    // member.
    Timeline = new TTimelineMonitor(Bed->Host, *History, [this] { return Now; });
    Bed->Area.addSubWindow(Timeline);
    Timeline->SetTaskNum(0, TimelineMonitorType);
    Bed->Show(*Timeline);
}

void TimelineMonitorTest::cleanup()
{
    Timeline = nullptr;
    Reads.reset();
    // Bed takes the window with it, and the window and the feed both refer to History, so History
    // has to go last.
    Bed.reset();
    Feed.reset();
    History.reset();
}

void TimelineMonitorTest::stripsShowTheStatesWrittenWithTheirClassesAndBounds()
{
    PlayADay();
    const auto& strips = Timeline->View().Model().Strips();
    QCOMPARE(strips.size(), 2u);
    QCOMPARE(strips[0].Task, Line);
    QCOMPARE(strips[1].Task, OtherLine);
    const std::vector<TBounds> line = Bounds(0);
    QCOMPARE(line.size(), 4u);
    const TBounds expected[] = {
        {TStateClass::Waiting, T0, T0 + 600},
        {TStateClass::Ringing, T0 + 600, T0 + 660},
        {TStateClass::SessionOutbound, T0 + 660, T0 + 2400},
        {TStateClass::Waiting, T0 + 2400, T0 + 3000},
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        QCOMPARE(line[i].Class, expected[i].Class);
        QCOMPARE(line[i].Began, expected[i].Began);
        QCOMPARE(line[i].Ended, expected[i].Ended);
    }
    QCOMPARE(Bounds(1).size(), 1u);
    QCOMPARE(Bounds(1)[0].Class, TStateClass::ProcessingMail);
    // The window starts with a range of six hours, counted back from the current time and not from
    // the first state.
    QCOMPARE(Timeline->View().Model().From(), T0 + 3000 - 6 * 3600);
    QCOMPARE(Timeline->windowTitle(), QStringLiteral("[All tasks] Timeline * Last 6 hours"));
}

void TimelineMonitorTest::hoverTellsTheStretchsTextsAndTimes()
{
    PlayADay();
    const QRect session = View().StretchRect({0, 2});
    // A very narrow stretch would make the hover at its centre unreliable.
    QVERIFY(session.width() > 2);
    const auto hoverText = [this](QPoint at) {
        // A tip left over from the last call would be taken for the answer to this one, so it has
        // to be gone first.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("the last tip stays");
        QHelpEvent hover(QEvent::ToolTip, at, View().mapToGlobal(at));
        QApplication::sendEvent(&View(), &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The session was written at T0 + 660 and ended by the waiting at T0 + 2400, which is 08:11:00
    // and 08:40:00.
    QCOMPARE(hoverText(session.center()), QStringLiteral("EMSI Session (Outbound)\nRemote: Hub\n"
                                                         "Began: 2024-06-03, 08:11:00\nEnded: 2024-06-03, 08:40:00"));
    QCOMPARE(hoverText(View().StretchRect({0, 3}).center()),
             QStringLiteral("Waiting\nBegan: 2024-06-03, 08:40:00\nEnded: still so"));
    // No state is known there.
    QCOMPARE(hoverText(View().StripRect(1).topLeft() + QPoint(2, 2)), QString());
}

void TimelineMonitorTest::aClickOnAStripNamesItsTask()
{
    PlayADay();
    QSignalSpy clicked(Timeline, &TTimelineMonitor::TaskClicked);
    QTest::mouseClick(&View(), Qt::LeftButton, {}, View().StripRect(1).center());
    QTest::mouseClick(&View(), Qt::LeftButton, {}, View().StretchRect({0, 0}).center());
    // The right button adds no signal, so two are expected from three clicks.
    QTest::mouseClick(&View(), Qt::RightButton, {}, View().StripRect(1).center());
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked[0][0].toInt(), int{OtherLine});
    QCOMPARE(clicked[1][0].toInt(), int{Line});
}

void TimelineMonitorTest::drawsOnlyOnAChangeOrOnceAMinute()
{
    Now = T0 + 10;
    WriteAt(T0 + 10, Line, TaskRecord(stActive | stWaiting));
    const int builds = Timeline->BuildCount();
    Now = T0 + 40;
    Tick();
    // The text differs and the record is read again, but waiting shows no detail, so the history
    // does not change and nothing is drawn.
    WriteAt(T0 + 50, Line, TaskRecord(stActive | stWaiting, "the same state"));
    QCOMPARE(Timeline->BuildCount(), builds);
    // The new minute of the clock counts, not 60 seconds since the last drawing: that was at T0 +
    // 10, only 50 seconds ago.
    Now = T0 + 60;
    Tick();
    QCOMPARE(Timeline->BuildCount(), builds + 1);
    // A real change is drawn at once, ten seconds after the last drawing.
    WriteAt(T0 + 70, Line, TaskRecord(stActive | stCalling, "2:280/1"));
    QCOMPARE(Timeline->BuildCount(), builds + 2);
    QCOMPARE(Bounds(0).back().Ended, T0 + 70);
}

void TimelineMonitorTest::popupChoosesTheHoursAndTheTasks()
{
    PlayADay();
    QVERIFY(RightClick(View()) != QPoint());
    auto* popup = Timeline->findChild<QMenu*>(QStringLiteral("TaskPopup"));
    QVERIFY(popup->isVisible());
    QVERIFY(Item("TimelineRange6Item")->isChecked());
    QVERIFY(Item("TimelineAllTasksItem")->isChecked());
    // The model is rebuilt on the choice itself, without a tick in between.
    Item("TimelineRange1Item")->trigger();
    QCOMPARE(Timeline->View().Model().From(), T0 + 3000 - 3600);
    QVERIFY(Item("TimelineTask5Item")->isChecked());
    Item("TimelineTask5Item")->trigger();
    popup->close();
    QCOMPARE(Timeline->View().Model().Strips().size(), 1u);
    QCOMPARE(Timeline->View().Model().Strips()[0].Task, OtherLine);
    QCOMPARE(Timeline->windowTitle(), QStringLiteral("[Tasks 9] Timeline * Last hour"));
    const TTimelineSettings kept = Timeline->FetchTimeline();
    QCOMPARE(kept.RangeHours, 1);
    QCOMPARE(kept.Tasks, std::vector<std::uint8_t>{OtherLine});

    QVERIFY(RightClick(View()) != QPoint());
    QVERIFY(!Item("TimelineAllTasksItem")->isChecked());
    QVERIFY(!Item("TimelineTask5Item")->isChecked());
    Item("TimelineAllTasksItem")->trigger();
    popup->close();
    QCOMPARE(Timeline->View().Model().Strips().size(), 2u);
}

void TimelineMonitorTest::setupTimelineGivesBackWhatAProfileKeeps()
{
    TTimelineSettings settings;
    settings.Left = 30;
    settings.Top = 20;
    settings.Width = 500;
    settings.Height = 260;
    settings.RangeHours = 24;
    // Task 200 never appears in the database. It must still survive in the settings and get its
    // place in the window.
    settings.Tasks = {OtherLine, 200};
    settings.Enabled = false;
    Timeline->SetupTimeline(settings);
    QCOMPARE(Timeline->FetchTimeline(), settings);
    QCOMPARE(Timeline->windowTitle(), QStringLiteral("[Tasks 9 200] Timeline * Disabled!"));
    // The ticks still feed the history while the window is disabled, which is why the strips can
    // show the day once it is enabled.
    PlayADay();
    // A disabled timeline draws nothing new.
    QCOMPARE(Timeline->BuildCount(), 0);

    settings.Enabled = true;
    // A minimized window builds its model all the same, so the strips below are there without
    // restoring it.
    settings.Minimized = true;
    Timeline->SetupTimeline(settings);
    Tick();
    QCOMPARE(Timeline->FetchTimeline(), settings);
    QCOMPARE(Timeline->View().Model().Strips().size(), 2u);
    // A chosen task without states has an empty strip.
    QCOMPARE(Timeline->View().Model().Strips()[1].Stretches.size(), 0u);
}

// Provides main with a QApplication, which the widgets need. The moc file is included because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TimelineMonitorTest)
#include "TimelineMonitorTest.moc"
