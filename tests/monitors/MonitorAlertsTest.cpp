// The alerts as every task monitor window shows and reports them: the stuck-line watchdog
// and the stop by an error, over a real database with a clock the test moves.
#include <QListWidget>
#include <QTest>
#include <memory>

#include "common/MonitorTypes.h"
#include "monitors/MonitorWindow.h"
#include "monitors/TaskMonitor.h"
#include "shell/ProgramSettings.h"
#include "support/DatabaseFile.h"
#include "support/MonitorTestBed.h"

namespace {

// Captions pad the number to three places, as in "[4  ]".
constexpr std::int16_t Task = 4;

// An inbound EMSI session, since sessOutbound is not set. The start time tells one session from
// the next when all else is equal.
TActivityRecord Session(std::uint32_t start)
{
    TActivityRecord record = TaskRecord(stActive | stSession);
    record.SetSessionFlags(sessEMSI);
    record.SetSessionStart(start);
    record.SetRemoteSystem("Far Point");
    return record;
}

TActivityRecord Program(const std::string& name)
{
    TActivityRecord record = TaskRecord(stActive | stExternalProgram);
    record.SetProgramName(name);
    return record;
}

// QIcon has no comparison of its own; copies of one icon share a cache key, so equal keys mean the
// same icon.
qint64 IconKey(const TaskMonitor& monitor)
{
    return monitor.windowIcon().cacheKey();
}

} // namespace

class MonitorAlertsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row too, so changed settings or limits do not carry over into the next
    // row.
    void init()
    {
        ProgramSettings = {};
        Bed = std::make_unique<TMonitorTestBed>();
        QVERIFY(DatabaseOpen);
    }
    void cleanup() { Bed.reset(); }

    void stuckLineFiresOnceAndClearsWithTheState_data();
    void stuckLineFiresOnceAndClearsWithTheState();
    void errorDiscOutlivesSwitchingOffAndOn_data();
    void errorDiscOutlivesSwitchingOffAndOn();
    void switchedOffOrUnlimitedNeverFires_data();
    void switchedOffOrUnlimitedNeverFires();
    void stopByAnErrorIsFlaggedAndReported_data();
    void stopByAnErrorIsFlaggedAndReported();

private:
    static void AddTypes();
    // Reads the type from the current data row, so a test that calls this needs a _data function
    // that adds the "type" column.
    TaskMonitor& NewMonitor()
    {
        QFETCH(std::int16_t, type);
        TaskMonitor* monitor = Bed->NewWindow(type);
        monitor->SetTaskNum(Task, type);
        Bed->Show(*monitor);
        return *monitor;
    }
    void Write(const TActivityRecord& record, std::uint32_t status = 0)
    {
        WriteTask(Bed->DatabaseFile(), Task, record, status);
    }
    // Ticks once a minute for `minutes` minutes.
    void Minutes(TaskMonitor& monitor, int minutes)
    {
        // One tick per minute, not one long jump, lets a test name the very minute at which a
        // report comes.
        for (int i = 0; i < minutes; ++i) {
            Bed->Host.TestClock.AdvanceMinutes(1);
            Bed->Host.Tick(monitor);
        }
    }
    static QStringList ListTexts(const TaskMonitor& monitor)
    {
        // A window without the list gives no texts. last() must not be called on that empty
        // result, hence the type check in the stuck-line test.
        const auto* list = monitor.findChild<QListWidget*>("MonMsgs");
        return list ? MessageTexts(*list) : QStringList{};
    }

    std::unique_ptr<TMonitorTestBed> Bed;
};

void MonitorAlertsTest::AddTypes()
{
    QTest::addColumn<std::int16_t>("type");
    QTest::newRow("Standard") << StandardMonitorType;
    QTest::newRow("Simple") << SimpleMonitorType;
    QTest::newRow("Traffic light") << TrafficLightMonitorType;
}

void MonitorAlertsTest::stuckLineFiresOnceAndClearsWithTheState_data()
{
    AddTypes();
}

// The clock reads 08:00:00 at the first tick with the session, and the report comes at the
// thirtieth minute, not the twenty-ninth. It reaches the host, the icon and, outside the traffic
// light window, the message list.
void MonitorAlertsTest::stuckLineFiresOnceAndClearsWithTheState()
{
    QFETCH(std::int16_t, type);
    TaskMonitor& monitor = NewMonitor();
    Write(Session(1000));
    Bed->Host.Tick(monitor);
    Minutes(monitor, 29);
    QVERIFY(Bed->Host.Stuck.empty());
    QCOMPARE(IconKey(monitor), GoIconBig().cacheKey());

    Minutes(monitor, 1);
    const std::string line = "Stuck: EMSI Session (Inbound) since 08:00:00";
    QCOMPARE(Bed->Host.Stuck, std::vector<std::string>{line});
    QCOMPARE(IconKey(monitor), ErrIconBig().cacheKey());
    if (type != TrafficLightMonitorType)
        QCOMPARE(ListTexts(monitor).last(), QString::fromStdString(line));

    // Once per stay, however long it lasts.
    Minutes(monitor, 90);
    QCOMPARE(Bed->Host.Stuck.size(), std::size_t{1});
    QCOMPARE(IconKey(monitor), ErrIconBig().cacheKey());

    // A new session is a new stay, even with the same texts.
    Write(Session(2000));
    Bed->Host.Tick(monitor);
    QCOMPARE(IconKey(monitor), GoIconBig().cacheKey());
    // The clock has moved 30 + 90 minutes, so this stay begins at 10:00:00. The external program
    // is reported at its sixtieth minute, twice the session's time.
    Write(Program("Packer 2.1"));
    Bed->Host.Tick(monitor);
    Minutes(monitor, 59);
    QCOMPARE(Bed->Host.Stuck.size(), std::size_t{1});
    Minutes(monitor, 1);
    QCOMPARE(Bed->Host.Stuck.back(), std::string("Stuck: Packer 2.1 since 10:00:00"));
    // Being stuck is only an alert: the monitor goes on polling and does not count as stopped.
    QVERIFY(monitor.FetchEnabled());
    QVERIFY(!monitor.StoppedByError());
}

void MonitorAlertsTest::errorDiscOutlivesSwitchingOffAndOn_data()
{
    AddTypes();
}

// Switching off covers the error icon with the stop icon but does not end the stay. Back on, the
// error icon returns and 30 more minutes bring no second report; the changed state is what clears
// it.
void MonitorAlertsTest::errorDiscOutlivesSwitchingOffAndOn()
{
    TaskMonitor& monitor = NewMonitor();
    Write(TaskRecord(stActive | stCalling, "2:2/2"));
    Bed->Host.Tick(monitor);
    Minutes(monitor, 30);
    QCOMPARE(IconKey(monitor), ErrIconBig().cacheKey());

    monitor.ToggleEnabled();
    QCOMPARE(IconKey(monitor), StopIconBig().cacheKey());
    monitor.ToggleEnabled();
    QCOMPARE(IconKey(monitor), ErrIconBig().cacheKey());
    Minutes(monitor, 30);
    QCOMPARE(Bed->Host.Stuck.size(), std::size_t{1});

    Write(TaskRecord(stActive | stWaiting));
    Bed->Host.Tick(monitor);
    QCOMPARE(IconKey(monitor), GoIconBig().cacheKey());
}

void MonitorAlertsTest::switchedOffOrUnlimitedNeverFires_data()
{
    AddTypes();
}

void MonitorAlertsTest::switchedOffOrUnlimitedNeverFires()
{
    TaskMonitor& monitor = NewMonitor();
    // A limit of 0 turns the watchdog off, here for ten hours of one state.
    Bed->Host.Limits.Minutes = 0;
    Write(TaskRecord(stActive | stProcessingMail, "Tossing"));
    Bed->Host.Tick(monitor);
    Minutes(monitor, 600);
    // A ring nobody answers is the caller's to end.
    Write(TaskRecord(stActive | stRing));
    // Both the ring and the limit are in place before the next tick, so no tick sees the old mail
    // state under the 30-minute limit.
    Bed->Host.Limits.Minutes = 30;
    Minutes(monitor, 60);
    QVERIFY(Bed->Host.Stuck.empty());

    Write(TaskRecord(stActive | stAnswering));
    Bed->Host.Tick(monitor);
    monitor.ToggleEnabled();
    Minutes(monitor, 60);
    QVERIFY(Bed->Host.Stuck.empty());
    QCOMPARE(IconKey(monitor), StopIconBig().cacheKey());
}

void MonitorAlertsTest::stopByAnErrorIsFlaggedAndReported_data()
{
    QTest::addColumn<std::int16_t>("type");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Standard") << StandardMonitorType << "[4  ] * Invalid activity data fingerprint (ABCD)";
    QTest::newRow("Simple") << SimpleMonitorType << "[4  ] * Invalid activity data fingerprint (ABCD)";
    // The window has no room for the text, but the report carries it.
    QTest::newRow("Traffic light") << TrafficLightMonitorType << "[4  ]";
}

// The first tick shows the monitor running before the bad record comes. The fingerprint 0x0000ABCD
// appears in the text as hex without leading zeros, and a further tick adds no second report.
void MonitorAlertsTest::stopByAnErrorIsFlaggedAndReported()
{
    QFETCH(QString, caption);
    TaskMonitor& monitor = NewMonitor();
    Bed->Host.Tick(monitor);
    QVERIFY(!monitor.StoppedByError());
    TActivityRecord record = TaskRecord(stActive | stWaiting);
    record.SetFingerprint(0x0000ABCD);
    Write(record);
    Bed->Host.Tick(monitor);
    QVERIFY(monitor.StoppedByError());
    QCOMPARE(monitor.windowTitle(), caption);
    QCOMPARE(Bed->Host.Stopped,
             std::vector<std::string>{"[4  ] * Invalid activity data fingerprint (ABCD)"});
    Bed->Host.Tick(monitor);
    QCOMPARE(Bed->Host.Stopped.size(), std::size_t{1});

    // Switching on again clears the stop and the error icon at once, though the bad record is
    // still in the database; no tick follows here to read it.
    monitor.ToggleEnabled();
    QVERIFY(!monitor.StoppedByError());
    QCOMPARE(IconKey(monitor), GoIconBig().cacheKey());
}

QTEST_MAIN(MonitorAlertsTest)
#include "MonitorAlertsTest.moc"
