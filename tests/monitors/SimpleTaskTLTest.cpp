/*
 * Runs the small traffic-light monitor window against a test database. A test writes an activity
 * record, lets the monitor poll it with Tick and compares the fills of the status, session and
 * direction circles, which Fills reads in that order. The caption is expected to stay the bare
 * task number, so errors and switching off are looked for in the window icon and the enabled
 * state. The circles hold the last accepted state until a tick brings a new one.
 */
#include "monitors/SimpleTaskTL.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <memory>

#include "common/MonitorTypes.h"
#include "monitors/CircleShape.h"
#include "monitors/MonitorWindow.h"
#include "support/MonitorWindowFixture.h"

namespace {

const QColor White(255, 255, 255);
const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Navy(0, 0, 128);

using TColours = QList<QColor>;

TActivityRecord Running(std::uint32_t state, std::uint16_t code = 0, const std::string& program = "Mailer 2.1")
{
    TActivityRecord record = TaskRecord(state);
    record.SetActivityCode(code);
    // The name is filled in for each state, so the menu can show one even when no external program
    // is running.
    record.SetProgramName(program);
    return record;
}

} // namespace

class SimpleTaskTLTest : public QObject, private TMonitorWindowFixture<TSimpleTaskTL> {
    Q_OBJECT

public:
    SimpleTaskTLTest() : TMonitorWindowFixture(TrafficLightMonitorType, 12) {}

private slots:
    void init();
    void cleanup();

    void createdThroughTheNewTaskDialog();
    void fixedWindowWithThreeCircles_data();
    void fixedWindowWithThreeCircles();
    void circlesFollowTheRecord_data();
    void circlesFollowTheRecord();
    void circlesArePaintedInTheirColours();
    void informationItemNamesTheProgramUnlessInactive();
    void pollErrorOnlyStopsAndShowsTheErrorIcon();
    void enabledCommandSwitchesTheIconOnly();
    void setupTaskUsesOnlyTheStoredPlace_data();
    void setupTaskUsesOnlyTheStoredPlace();

private:
    // The panel fills the window and takes the keys and the menu request, as there is no list
    // here.
    void Press(QKeyCombination key) { QTest::keyClick(Panel(), key.key(), key.keyboardModifiers()); }
    [[nodiscard]] bool OpenPopup() { return TMonitorWindowFixture::OpenPopup(*Panel()); }
    TCircleShape* Circle(const char* name) { return Find<TCircleShape>(name); }
    QFrame* Panel() { return Find<QFrame>("pnlBG"); }
    // shStatus, shSession, shDirection.
    TColours Fills();
};

void SimpleTaskTLTest::init()
{
    QVERIFY(SetUpBed());
}

void SimpleTaskTLTest::cleanup()
{
    TearDownBed();
}

TColours SimpleTaskTLTest::Fills()
{
    return {Circle("shStatus")->Fill(), Circle("shSession")->Fill(), Circle("shDirection")->Fill()};
}

void SimpleTaskTLTest::createdThroughTheNewTaskDialog()
{
    // DefaultMinimized is not for this type.
    ProgramSettings.DefaultMinimized = true;
    TaskMonitor* created = Bed->NewWindowThroughDialog(QStringLiteral("12"), Qt::Key_L);
    QVERIFY(created);
    Monitor = qobject_cast<TSimpleTaskTL*>(created);
    QVERIFY(Monitor);
    QCOMPARE(LastNewMonitorType, TrafficLightMonitorType);
    QCOMPARE(Monitor->FetchTaskType(), TrafficLightMonitorType);
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ]"));
    QVERIFY(!Monitor->isMinimized());
    QCOMPARE(Fills(), (TColours{White, White, White}));

    Write(Running(stActive | stWaiting));
    Tick();
    // A waiting task lights the status circle only.
    QCOMPARE(Fills(), (TColours{Green, White, White}));
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ]"));
}

void SimpleTaskTLTest::fixedWindowWithThreeCircles_data()
{
    QTest::addColumn<int>("pixelsPerInch");
    QTest::newRow("96 ppi") << 96;
    QTest::newRow("144 ppi") << 144;
}

void SimpleTaskTLTest::fixedWindowWithThreeCircles()
{
    QFETCH(int, pixelsPerInch);
    // Set before the window is made, since its sizes are scaled by it.
    ScreenPixelsPerInch = static_cast<std::int16_t>(pixelsPerInch);
    NewMonitor();
    // The designed client area inside the desktop's frame, the panel filling it.
    QCOMPARE(Monitor->widget()->size(), QSize(Scaled(104), Scaled(33)));
    QVERIFY(Monitor->rect().contains(Monitor->widget()->geometry()));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(Monitor->minimumSize(), Monitor->maximumSize());
    QVERIFY(Monitor->windowFlags() & Qt::WindowSystemMenuHint);
    QVERIFY(!(Monitor->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(Monitor->windowIcon().cacheKey(), GoIconBig().cacheKey());
    QVERIFY(Monitor->FetchEnabled());
    QCOMPARE(Panel()->geometry(), Monitor->widget()->rect());

    // Unscaled left edges lie 36 apart: the last circle ends at 80 + 16 = 96 of the panel's 104,
    // leaving 8 on either side. The status circle has a grey outline where the others have black,
    // and the direction circle has no tooltip at the start.
    const std::tuple<const char*, int, QString, QColor> circles[] = {
        {"shStatus", 8, QStringLiteral("Status indicator"), QColor(128, 128, 128)},
        {"shSession", 44, QStringLiteral("Session indicator"), QColor(0, 0, 0)},
        {"shDirection", 80, QString(), QColor(0, 0, 0)},
    };
    for (const auto& [name, left, hint, outline] : circles) {
        TCircleShape* circle = Circle(name);
        QCOMPARE(circle->parentWidget(), Panel());
        QCOMPARE(circle->geometry(), QRect(Scaled(left), Scaled(8), Scaled(16), Scaled(16)));
        QCOMPARE(circle->toolTip(), hint);
        QCOMPARE(circle->Fill(), White);
        QCOMPARE(circle->Outline(), outline);
        // The whole circle is in sight.
        QVERIFY(Monitor->widget()->rect().contains(circle->geometry()));
    }
}

// Code 1004 turns the direction circle green, 1002 and 1003 turn it yellow, and 1006 leaves it
// white. A session outranks frozen, so the status circle stays green when both are set. Calling
// makes the session circle yellow, but only together with stActive; a ring alone leaves it white.
void SimpleTaskTLTest::circlesFollowTheRecord_data()
{
    QTest::addColumn<std::uint32_t>("state");
    QTest::addColumn<int>("code");
    QTest::addColumn<TColours>("colours");
    const std::uint32_t session = stActive | stSession;
    QTest::newRow("sending a file") << session << 1004 << TColours{Green, Green, Green};
    QTest::newRow("receiving a fax") << session << 1003 << TColours{Green, Green, Yellow};
    QTest::newRow("file requests") << session << 1006 << TColours{Green, Green, White};
    QTest::newRow("frozen") << (stActive | stFrozen) << 0 << TColours{Yellow, White, White};
    QTest::newRow("frozen in a session") << (session | stFrozen) << 1002 << TColours{Green, Green, Yellow};
    QTest::newRow("calling") << (stActive | stCalling) << 0 << TColours{Green, Yellow, White};
    // Converted explicitly to match the type of the "state" column.
    QTest::newRow("calling while inactive") << std::uint32_t{stCalling} << 0 << TColours{White, White, White};
    QTest::newRow("ring alone") << (stActive | stRing) << 0 << TColours{Green, White, White};
}

void SimpleTaskTLTest::circlesFollowTheRecord()
{
    QFETCH(std::uint32_t, state);
    QFETCH(int, code);
    QFETCH(TColours, colours);
    NewMonitor();
    // From the external program's look, which no row shows: each row must recolour.
    Write(Running(stExternalText));
    Tick();
    // The starting look is checked too, or the all-white row could pass on the colours of a new
    // window.
    QCOMPARE(Fills(), (TColours{Navy, White, White}));
    Write(Running(state, static_cast<std::uint16_t>(code)));
    Tick();
    QCOMPARE(Fills(), colours);
    QCOMPARE(Circle("shStatus")->Outline(), QColor(128, 128, 128));
    QCOMPARE(Circle("shSession")->Outline(), QColor(0, 0, 0));
}

void SimpleTaskTLTest::circlesArePaintedInTheirColours()
{
    NewMonitor();
    Write(Running(stActive | stSession, 1002));
    Tick();
    // The image is indexed with widget coordinates, which fits as long as one widget unit is one
    // image pixel.
    const QImage image = Monitor->grab().toImage();
    const auto centreColour = [&](const char* name) {
        TCircleShape* circle = Circle(name);
        return image.pixelColor(circle->mapTo(Monitor, circle->rect().center()));
    };
    const auto edgeColour = [&](const char* name) {
        TCircleShape* circle = Circle(name);
        // The topmost point on the vertical middle line, where the outline touches the circle's
        // bounds.
        return image.pixelColor(circle->mapTo(Monitor, QPoint(circle->width() / 2, 0)));
    };
    QCOMPARE(centreColour("shStatus"), Green);
    QCOMPARE(centreColour("shSession"), Green);
    QCOMPARE(centreColour("shDirection"), Yellow);
    // The outline is drawn over the fill at the circle's edge.
    QVERIFY(edgeColour("shSession").lightness() < Green.lightness());
    // Grey around the status circle against black around the session circle.
    QVERIFY(edgeColour("shStatus").lightness() > edgeColour("shSession").lightness());
}

void SimpleTaskTLTest::informationItemNamesTheProgramUnlessInactive()
{
    NewMonitor();
    const auto shownName = [this] {
        // qFatal in place of QVERIFY, because that macro returns without a value and this lambda
        // has to return a name.
        if (!OpenPopup())
            qFatal("the pop-up menu does not open");
        const QString name = Item("InfoPopupProgIDItem")->text();
        Popup()->hide();
        return name;
    };
    // Before the first tick there is no name to show.
    QCOMPARE(shownName(), QString());
    QCOMPARE(Bed->Post(Task, true, "PACKER 2.1", "Packing mail"), 0);
    Tick();
    QCOMPARE(Fills(), (TColours{Navy, White, White}));
    QCOMPARE(shownName(), QStringLiteral("PACKER 2.1"));

    // Stopped, the task is inactive: the name stays.
    QCOMPARE(Bed->Post(Task, false), 0);
    Tick();
    QCOMPARE(Fills(), (TColours{White, White, White}));
    // The last name is kept here, while the list window shows an empty one after the same stop.
    QCOMPARE(shownName(), QStringLiteral("PACKER 2.1"));

    // The OEM byte 0x81 reaches the menu as ü, and the name replaces the packer's although the
    // task is only waiting.
    Write(Running(stActive | stWaiting, 0, "M\x81ller 3"));
    Tick();
    QCOMPARE(shownName(), QStringLiteral("M\u00FCller 3"));
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ]"));

    QVERIFY(OpenPopup());
    // This menu opens to the right and down from the asked point.
    QCOMPARE(Popup()->geometry().topLeft(), LastPopupAt);
    QStringList names;
    for (QAction* item : Popup()->actions())
        names << item->objectName();
    // The window has no list and a fixed size, and its menu has no items to clear, copy or
    // stretch.
    QCOMPARE(names, (QStringList{"EnabledItem", "N1", "InfoItem"}));
    QVERIFY(Item("EnabledItem")->isChecked());
    QCOMPARE(Item("InfoItem")->text(), QStringLiteral("&Information"));
    Popup()->hide();
}

void SimpleTaskTLTest::pollErrorOnlyStopsAndShowsTheErrorIcon()
{
    NewMonitor();
    Write(Running(stActive | stCalling));
    Tick();
    // Cutting the file short makes the next poll fail and leaves the database closed.
    std::filesystem::resize_file(Bed->DatabaseFile(), ActivityIndexOffset + 100);
    Tick();
    QVERIFY(!DatabaseOpen);
    QVERIFY(!Monitor->FetchEnabled());
    QCOMPARE(Monitor->windowIcon().cacheKey(), ErrIconBig().cacheKey());
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ]"));
    // The circles keep the calling state from before the error.
    QCOMPARE(Fills(), (TColours{Green, Yellow, White}));

    // The database has to be usable again before polling goes on; Ctrl+E restarts the monitor and
    // resets its icon but does not touch the circles.
    WriteEmptyDatabase(Bed->DatabaseFile(), ActivityFileSize);
    Bed->Host.Open();
    Press(Qt::CTRL | Qt::Key_E);
    QCOMPARE(Monitor->windowIcon().cacheKey(), GoIconBig().cacheKey());
    QCOMPARE(Fills(), (TColours{Green, Yellow, White}));
    // The record says frozen, which would turn the status circle yellow. Its wrong fingerprint
    // stops the monitor first, so the circles do not change.
    TActivityRecord record = Running(stActive | stFrozen);
    record.SetFingerprint(0x0000ABCD);
    Write(record);
    Tick();
    QVERIFY(!Monitor->FetchEnabled());
    QCOMPARE(Monitor->windowIcon().cacheKey(), ErrIconBig().cacheKey());
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ]"));
    QCOMPARE(Fills(), (TColours{Green, Yellow, White}));
}

void SimpleTaskTLTest::enabledCommandSwitchesTheIconOnly()
{
    NewMonitor();
    Write(Running(stActive | stWaiting));
    Tick();
    Press(Qt::CTRL | Qt::Key_E);
    QVERIFY(!Monitor->FetchEnabled());
    QCOMPARE(Monitor->windowIcon().cacheKey(), StopIconBig().cacheKey());
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ]"));
    QVERIFY(OpenPopup());
    QVERIFY(!Item("EnabledItem")->isChecked());
    Popup()->hide();
    // Written while the monitor is off, so this tick leaves the circles as they were.
    Write(Running(stActive | stFrozen));
    Tick();
    QCOMPARE(Fills(), (TColours{Green, White, White}));

    Item("EnabledItem")->trigger();
    QVERIFY(Item("EnabledItem")->isChecked());
    QCOMPARE(Monitor->windowIcon().cacheKey(), GoIconBig().cacheKey());
    // Enabling does not poll by itself; the frozen state shows only after the next tick.
    QCOMPARE(Fills(), (TColours{Green, White, White}));
    Tick();
    QCOMPARE(Fills(), (TColours{Yellow, White, White}));
}

void SimpleTaskTLTest::setupTaskUsesOnlyTheStoredPlace_data()
{
    AddStoredStateColumns();
    QTest::newRow("normal") << false << false << true;
    QTest::newRow("minimized") << true << false << true;
    QTest::newRow("maximized, disabled") << false << true << false;
}

void SimpleTaskTLTest::setupTaskUsesOnlyTheStoredPlace()
{
    // Only this column is fetched, because the expectations do not depend on the stored window
    // state: in each row the window comes up normal.
    QFETCH(bool, enabled);
    const TTaskCTL settings = StoredSettings();
    Monitor = NewWindow();
    Monitor->SetupTask(settings);
    Bed->Show(*Monitor);

    QCOMPARE(Monitor->pos(), QPoint(30, 20));
    // The stored size is not taken: the window keeps its fixed one, and that is what it saves
    // again.
    QCOMPARE(Monitor->size(), Monitor->minimumSize());
    QVERIFY(!Monitor->isMinimized() && !Monitor->isMaximized());
    QCOMPARE(Monitor->windowTitle(), QStringLiteral("[12 ]"));
    QCOMPARE(Monitor->FetchEnabled(), enabled);
    QCOMPARE(Monitor->windowIcon().cacheKey(), enabled ? GoIconBig().cacheKey() : StopIconBig().cacheKey());

    TTaskCTL saved;
    Monitor->FetchTaskCTL(&saved);
    QCOMPARE(QRect(saved.Left, saved.Top, saved.Width, saved.Height), QRect(QPoint(30, 20), Monitor->size()));
    // A window stored as minimized or maximized is saved back as neither.
    QVERIFY(!saved.Minimized && !saved.Maximized);
    QCOMPARE(saved.TaskType, TrafficLightMonitorType);
    QCOMPARE(saved.Enabled, enabled);
}

QTEST_MAIN(SimpleTaskTLTest)
#include "SimpleTaskTLTest.moc"
