// The timeline in the whole program: a real main window over a real database and real mail
// history files, on a clock the test moves, with the main window's own ticks.
#include "shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMdiArea>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "activity/ActivityLayout.h"
#include "common/DateTime.h"
#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "monitors/MonitorFactory.h"
#include "monitors/TaskMonitor.h"
#include "shell/IniFile.h"
#include "support/DatabaseFile.h"
#include "support/HistoryFileWriter.h"
#include "support/MonitorTestBed.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "support/TimelineStrips.h"
#include "support/WindowTestSupport.h"
#include "timeline/TimelineMonitor.h"
#include "timeline/TimelineView.h"

namespace {

// Every time in the tests is an offset in seconds from this moment, 3 June 2024 08:00:00. So T0 +
// 660 is 08:11:00 and T0 - 1800 is 07:30:00.
const std::uint32_t T0 = DateTimeToUnix({2024, 6, 3, 8, 0, 0});
constexpr std::uint16_t Line = 5;
constexpr std::uint16_t OtherLine = 9;

} // namespace

// Qt Test runs init before and cleanup after each test slot, so each test gets its own main
// window, clock and database content. The private helpers above the slots drive the window as a
// user would and read the results back from the timeline's model and view.
class TMainFormTimelineTest : public QObject {
    Q_OBJECT

private:
    // Needs Clock, the database and the settings file to be in place, which is why init calls it
    // last. It throws on failure because a QVERIFY in a helper would only return from the helper.
    void Start()
    {
        Form = std::make_unique<TMainForm>(CreateMonitor, *Clock);
        // The lambda reads Chosen when a dialog is asked for, not now, so a test can set the path
        // after the window is up. Saving and opening both get that same path.
        Form->SetFileDialog([this](QWidget*, const TFileDialogRequest&) { return Chosen; });
        Form->resize(1000, 700);
        Form->show();
        Form->activateWindow();
        if (!QTest::qWaitForWindowActive(Form.get()))
            throw std::runtime_error("the main window did not become active");
    }

    // What the user does: Task > Timeline.
    TTimelineMonitor& OpenTimeline()
    {
        // The action returns nothing, so the new timeline is found by searching the window's
        // monitors for the first one of that type.
        Child<QAction>(*Form, "TaskTimelineItem").trigger();
        for (TaskMonitor* monitor : Form->Monitors())
            if (auto* timeline = qobject_cast<TTimelineMonitor*>(monitor))
                return *timeline;
        throw std::runtime_error("no timeline opened");
    }

    // The task is rewritten as the mailer does `seconds` after T0, and the test waits until
    // the main window's ticks have put the new state into the timeline.
    void WriteAt(TTimelineMonitor& timeline, std::uint32_t seconds, std::uint16_t task, const TActivityRecord& record)
    {
        // Advance takes a distance, not a target, so the current time is subtracted: going from
        // offset 600 to 660 advances by 60. The cast to a signed 64-bit value keeps the
        // subtraction from wrapping around. The clock moves before the write so that the new state
        // is seen at the intended second.
        Clock->Advance(static_cast<std::int64_t>(T0 + seconds) - DateTimeToUnix(Clock->Now()));
        Database.WriteTask(task, record, record.State());
        // Waiting here keeps the writes apart. Without it, the next write could replace this state
        // before a tick had read it, and its stretch would be missing from the strip.
        QTRY_VERIFY_WITH_TIMEOUT(LastBegan(timeline, task) == T0 + seconds, 5000);
    }

    // Gives the start of the task's newest stretch. It returns 0 while the task has no strip or an
    // empty one, which matches no expected time, so the wait in WriteAt simply goes on.
    static std::uint32_t LastBegan(const TTimelineMonitor& timeline, std::uint16_t task)
    {
        for (const TTimelineStrip& strip : timeline.View().Model().Strips())
            if (strip.Task == task && !strip.Stretches.empty())
                return strip.Stretches.back().Began;
        return 0;
    }

    // Line 5 had an inbound session before the program started (from the mail history);
    // then it waits, rings, holds an outbound session and waits again; line 9 processes mail.
    void PlayTheStates(TTimelineMonitor& timeline)
    {
        WriteAt(timeline, 0, Line, TaskRecord(stActive | stWaiting));
        WriteAt(timeline, 600, Line, TaskRecord(stActive | stRing));
        WriteAt(timeline, 660, Line, SessionRecord(sessEMSI | sessOutbound, "Hub", T0 + 660));
        WriteAt(timeline, 1800, OtherLine, TaskRecord(stActive | stProcessingMail, "Tossing"));
        WriteAt(timeline, 2400, Line, TaskRecord(stActive | stWaiting));
        // A new minute: the open stretches reach the clock at the next tick.
        Clock->Advance(600);
        // The last write was at 2400 and the clock then moved by 600, so the timeline must end at
        // T0 + 3000, which is 08:50:00.
        QTRY_COMPARE_WITH_TIMEOUT(timeline.View().Model().To(), T0 + 3000, 5000);
    }

    // Returns the tip shown for a point in view coordinates, or an empty string when the view
    // shows none. The event is sent directly, so the real mouse pointer plays no part.
    [[nodiscard]] QString HoverText(TTimelineView& view, QPoint at) const
    {
        QToolTip::hideText();
        // The previous tip must be gone first, or its text could be taken for the answer to this
        // hover. If it stays, the returned sentence makes the caller's comparison fail with a
        // readable reason.
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("the last tip stays");
        QHelpEvent hover(QEvent::ToolTip, at, view.mapToGlobal(at));
        // sendEvent returns only after the view has handled the event, so the tip can be read
        // straight away.
        QApplication::sendEvent(&view, &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Formats with the main window's own formatter, so the expected tips follow whatever date and
    // time formats the window uses.
    [[nodiscard]] QString Moment(std::uint32_t at) const
    {
        const TDateTime moment = UnixToDateTime(at);
        return QString::fromStdString(Form->Formatter().ShortDate(moment) + ", " + Form->Formatter().LongTime(moment));
    }

    static TTimelineView& View(TTimelineMonitor& timeline)
    {
        auto* view = timeline.findChild<TTimelineView*>(QStringLiteral("TimelineView"));
        if (!view)
            throw std::runtime_error("the timeline has no TimelineView");
        return *view;
    }

    // Gives the first monitor with this task number, or nullptr if there is none; MonitorsOf tells
    // whether there are several.
    [[nodiscard]] TaskMonitor* MonitorOf(std::int16_t task) const
    {
        for (TaskMonitor* monitor : Form->Monitors())
            if (monitor->FetchTaskNum() == task)
                return monitor;
        return nullptr;
    }

    [[nodiscard]] int MonitorsOf(std::int16_t task) const
    {
        int count = 0;
        for (const TaskMonitor* monitor : Form->Monitors())
            count += monitor->FetchTaskNum() == task ? 1 : 0;
        return count;
    }

    [[nodiscard]] std::filesystem::path ProfileFile() const { return Database.Dir().Path() / "TIMELINE.MPR"; }

    TDatabaseFile Database;
    // Declared before Form because the window is built with a reference to this clock. Members are
    // destroyed in reverse order, so the window goes first.
    std::unique_ptr<TTestClock> Clock;
    QString Chosen;
    std::unique_ptr<TMainForm> Form;

private slots:
    void init()
    {
        ResetProgramState();
        Clock = std::make_unique<TTestClock>(T0);
        Database.Recreate();
        THistoryEntry before;
        // A session that ended at 07:40:00 after 600 seconds online began at 07:30:00. The tests
        // therefore expect it from T0 - 1800 to T0 - 1200.
        before.End = {2024, 6, 3, 7, 40, 0};
        before.OnlineSeconds = 600;
        before.Task = Line;
        before.SystemName = "Node One";
        WriteHistoryFile(Database.Dir().Path() / "INBOUND.HIS", THistoryEntry{}, {before});
        // Files left by an earlier test would add sessions or a profile to this one. Removing a
        // file that does not exist is no error.
        std::filesystem::remove(Database.Dir().Path() / "OUTBOUND.HIS");
        std::filesystem::remove(ProfileFile());
        WriteSettings("[Directories]\nDatabase=" + Database.Folder() + "\nHistory=" + Database.Folder() + "\n");
        Start();
    }

    void cleanup()
    {
        // The window goes before the clock it refers to.
        Form.reset();
        Clock.reset();
    }

    void stripsHoldTheStatesTheDatabaseWentThrough()
    {
        TTimelineMonitor& timeline = OpenTimeline();
        QCOMPARE(timeline.windowTitle(), QStringLiteral("[All tasks] Timeline * Last 6 hours"));
        PlayTheStates(timeline);
        const std::vector<TTimelineStrip>& strips = timeline.View().Model().Strips();
        QCOMPARE(strips.size(), 2u);
        QCOMPARE(strips[0].Task, Line);
        QCOMPARE(strips[1].Task, OtherLine);
        // Each write ends the stretch before it, so the bounds join up from T0 on. The gap from T0
        // - 1200 to T0 stays empty, as nothing is recorded for it. The last stretch is still open
        // and reaches the model's end.
        const std::vector<TBounds> line = {
            {TStateClass::SessionInbound, T0 - 1800, T0 - 1200},
            {TStateClass::Waiting, T0, T0 + 600},
            {TStateClass::Ringing, T0 + 600, T0 + 660},
            {TStateClass::SessionOutbound, T0 + 660, T0 + 2400},
            {TStateClass::Waiting, T0 + 2400, T0 + 3000},
        };
        QVERIFY2(Bounds(strips[0]) == line, qPrintable(BoundsText(Bounds(strips[0]), T0)));
        const std::vector<TBounds> other = {{TStateClass::ProcessingMail, T0 + 1800, T0 + 3000}};
        QVERIFY2(Bounds(strips[1]) == other, qPrintable(BoundsText(Bounds(strips[1]), T0)));
        // Six hours back from 08:50:00 is 02:50:00.
        QCOMPARE(timeline.View().Model().From(), T0 + 3000 - 6 * 3600);
    }

    void toolTipsTellTheStatesTextsAndTimes()
    {
        TTimelineMonitor& timeline = OpenTimeline();
        PlayTheStates(timeline);
        TTimelineView& view = View(timeline);
        QCOMPARE(HoverText(view, view.StretchRect({0, 0}).center()),
                 QStringLiteral("Session (Inbound)\nRemote: Node One\nBegan: %1\nEnded: %2")
                     .arg(Moment(T0 - 1800), Moment(T0 - 1200)));
        QCOMPARE(HoverText(view, view.StretchRect({0, 3}).center()),
                 QStringLiteral("EMSI Session (Outbound)\nRemote: Hub\nBegan: %1\nEnded: %2")
                     .arg(Moment(T0 + 660), Moment(T0 + 2400)));
        // This stretch is still open, so the tip says so instead of giving the T0 + 3000 up to
        // which it is drawn.
        QCOMPARE(HoverText(view, view.StretchRect({1, 0}).center()),
                 QStringLiteral("Processing mail\nTossing\nBegan: %1\nEnded: still so").arg(Moment(T0 + 1800)));
    }

    void aClickOnAStripBringsUpThatTasksMonitor()
    {
        TTimelineMonitor& timeline = OpenTimeline();
        PlayTheStates(timeline);
        TTimelineView& view = View(timeline);
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.StripRect(1).center());
        TaskMonitor* standard = MonitorOf(OtherLine);
        QVERIFY(standard);
        QCOMPARE(standard->FetchTaskType(), StandardMonitorType);
        QVERIFY(standard->isVisible());
        QCOMPARE(Child<QMdiArea>(*Form, "MdiArea").activeSubWindow(), standard);

        // Minimized and behind the timeline, the same monitor comes back; no second one.
        standard->showMinimized();
        Child<QMdiArea>(*Form, "MdiArea").setActiveSubWindow(&timeline);
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.StripRect(1).center());
        QCOMPARE(MonitorsOf(OtherLine), 1);
        QVERIFY(!standard->isMinimized());
        QCOMPARE(Child<QMdiArea>(*Form, "MdiArea").activeSubWindow(), standard);

        // A task that has a monitor of another type keeps that one alone.
        TaskMonitor* simple = CreateMonitor(SimpleMonitorType, *Form);
        Form->AddMonitor(simple);
        simple->SetTaskNum(static_cast<std::int16_t>(Line), SimpleMonitorType);
        simple->show();
        Child<QMdiArea>(*Form, "MdiArea").setActiveSubWindow(&timeline);
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.StripRect(0).center());
        QCOMPARE(MonitorsOf(Line), 1);
        QCOMPARE(Child<QMdiArea>(*Form, "MdiArea").activeSubWindow(), simple);
    }

    void aProfileKeepsTheTimelineApartFromTheMonitors()
    {
        TTimelineMonitor& timeline = OpenTimeline();
        PlayTheStates(timeline);
        // A range other than the initial six hours shows that the profile really carries the
        // setting, and not that a new timeline starts with the same value.
        Child<QAction>(timeline, "TimelineRange24Item").trigger();
        timeline.setGeometry(20, 30, 600, 280);
        QTest::mouseClick(&View(timeline), Qt::LeftButton, {}, View(timeline).StripRect(1).center());
        TaskMonitor& standard = *MonitorOf(OtherLine);
        standard.move(640, 30);
        // A copy, since the timeline itself is closed before the comparison with the restored one.
        const TTimelineSettings kept = timeline.FetchTimeline();
        QCOMPARE(kept.RangeHours, 24);

        Chosen = QString::fromStdString(ProfileFile().string());
        LetTheLoopIdle();
        Child<QAction>(*Form, "FileSaveAsItem").trigger();
        const TIniFile saved(ProfileFile().string());
        // The count covers both windows, while the sections divide them: the Standard monitor is
        // keyed by its task number 9, the timeline by 1 in a section of its own.
        QCOMPARE(saved.ReadInteger("Profile", "MonitorCount", 0), 2);
        QCOMPARE(saved.ReadSection("Monitors"), std::vector<std::string>{"9"});
        // The Standard window keeps the size its texts need.
        const QString line = QString::fromStdString(saved.ReadString("Monitors", "9", ""));
        QCOMPARE(line, QStringLiteral("Standard,0,0,1,1,1,640,30,%1,%2").arg(standard.width()).arg(standard.height()));
        QCOMPARE(saved.ReadSection("Timelines"), std::vector<std::string>{"1"});
        // The position and size set above, 20,30,600,280, are followed by the range of 24 hours.
        QCOMPARE(QString::fromStdString(saved.ReadString("Timelines", "1", "")),
                 QStringLiteral("0,0,1,20,30,600,280,24,all"));

        Child<QAction>(*Form, "TaskCloseAllItem").trigger();
        // From here on the references to the old timeline and Standard monitor must not be used.
        QTRY_VERIFY(Form->Monitors().isEmpty());
        Child<QAction>(*Form, "FileOpenItem").trigger();
        QCOMPARE(Form->Monitors().size(), 2);
        // The restored monitors come first and the timeline last, which the checks on back and
        // front rely on.
        const auto* restored = qobject_cast<const TTimelineMonitor*>(Form->Monitors().back());
        QVERIFY(restored);
        QCOMPARE(restored->FetchTimeline(), kept);
        QCOMPARE(Form->Monitors().front()->FetchTaskNum(), std::int16_t{OtherLine});
        // The history lives in the main window: the new timeline shows the day at once.
        QTRY_COMPARE_WITH_TIMEOUT(restored->View().Model().Strips().size(), 2u, 5000);
        // The same five stretches as before the close; the one from 07:30:00 lies well within the
        // 24 hours.
        QCOMPARE(Bounds(restored->View().Model().Strips()[0]).size(), 5u);
    }
};

int main(int argc, char* argv[])
{
    TMainFormTimelineTest test;
    return RunWithIniFolder(argc, argv, test);
}

#include "MainFormTimelineTest.moc"
