/*
 * Runs monitor windows without the main window: a host answers their requests from a real
 * database, and a test bed puts windows from the factory into a shown client area. A tick
 * refreshes the database index and then hands control to the monitor. What the monitor asks of the
 * host is read at that moment into members of the host. Where a window does not come up or a type
 * is unknown, qFatal ends the whole run.
 */
#include "support/MonitorTestBed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include "monitors/MonitorFactory.h"
#include "monitors/TaskMonitor.h"
#include "shell/DlgNewTask.h"
#include "shell/ReaderTick.h"
#include "updater/TaskRecordUpdate.h"

TTestMonitorHost::TTestMonitorHost(const TTempDir& dir) : Dir(dir)
{
    Open();
}

TTestMonitorHost::~TTestMonitorHost()
{
    Database.Close();
    DatabaseOpen = false;
}

void TTestMonitorHost::StretchHorizontally(TaskMonitor& monitor)
{
    monitor.setGeometry(0, monitor.y(), monitor.mdiArea()->width(), monitor.height());
}

void TTestMonitorHost::StretchVertically(TaskMonitor& monitor)
{
    monitor.setGeometry(monitor.x(), 0, monitor.width(), monitor.mdiArea()->height());
}

void TTestMonitorHost::Open()
{
    DatabaseOpen = Database.Reopen(Dir.Folder());
}

// The result lives in the host and is overwritten by the next call, so a caller must not keep the
// pointer. It is cleared first so that nothing of an earlier fetch remains.
const TTaskFetch* TTestMonitorHost::TaskFetch(const TTaskWanted& wanted)
{
    Fetched = {};
    FetchTask(Database, wanted, Scratch, Fetched);
    return &Fetched;
}

const THistoryFound* TTestMonitorHost::HistoryFound(const THistoryWanted& wanted)
{
    Found = LookAtHistory(wanted, *Buffer);
    return &Found;
}

void TTestMonitorHost::Tick(TaskMonitor& monitor)
{
    // A failed refresh closes the database, and it stays closed until Open() is called; later
    // ticks skip the refresh. The monitor gets its tick in either case.
    if (DatabaseOpen && !Database.RefreshIndex()) {
        Database.Close();
        DatabaseOpen = false;
    }
    monitor.FormClick(nullptr);
}

// The host keeps a reference to the database's folder, so Database must stay declared before Host:
// it is then built first and destroyed last.
TMonitorTestBed::TMonitorTestBed() : Host(Database.Dir())
{
    Area.resize(1000, 800);
    Area.show();
    Area.activateWindow();
    if (!QTest::qWaitForWindowActive(&Area))
        qFatal("the client area does not become active");
}

TaskMonitor* TMonitorTestBed::NewWindow(std::int16_t type)
{
    TaskMonitor* monitor = CreateMonitor(type, Host);
    if (!monitor)
        qFatal("the factory gives no window of type %d", type);
    Area.addSubWindow(monitor);
    return monitor;
}

void TMonitorTestBed::Show(TaskMonitor& monitor)
{
    monitor.show();
    Area.setActiveSubWindow(&monitor);
    QApplication::processEvents();
}

TaskMonitor* TMonitorTestBed::NewWindowThroughDialog(const QString& task, Qt::Key typeKey)
{
    // The dialog asks this whether a task number is free: it is not when a monitor in the client
    // area already watches it. Other subwindows fail the cast and do not count.
    TDlgNewTask dialog([this](std::int16_t number) {
        for (QMdiSubWindow* window : Area.subWindowList()) {
            const auto* monitor = qobject_cast<TaskMonitor*>(window);
            if (monitor && monitor->FetchTaskNum() == number)
                return false;
        }
        return true;
    });
    dialog.show();
    if (!QTest::qWaitForWindowActive(&dialog))
        qFatal("the New Task Monitor dialog does not become active");
    QTest::keyClicks(QApplication::focusWidget(), task);
    QTest::keyClick(QApplication::focusWidget(), typeKey, Qt::AltModifier);
    // The mnemonic focuses the type's item and clicks it a moment later.
    const bool chosen = QTest::qWaitFor([] {
        const auto* item = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        return item && item->isChecked();
    });
    if (!chosen)
        qFatal("no monitor type has that shortcut");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return is handled before keyClick comes back, so the result is already known here.
    if (dialog.result() != QDialog::Accepted)
        return nullptr;
    TaskMonitor* monitor = NewWindow(dialog.MonitorType());
    monitor->SetTaskNum(dialog.TaskNum(), dialog.MonitorType());
    Show(*monitor);
    return monitor;
}

std::uint16_t TMonitorTestBed::Post(std::uint8_t task, bool start, const std::string& name,
                                    const std::string& text) const
{
    TPostRequest request;
    request.TaskNumber = task;
    request.DatabaseFolder = Database.Folder();
    request.IsStart = start;
    request.ProgramName = name;
    request.ActivityInfo = text;
    return UpdateTaskRecord(request, TDateTime{});
}

TActivityRecord TaskRecord(std::uint32_t state, const std::string& text)
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(state);
    record.SetActivityText(text);
    return record;
}

QStringList MessageTexts(const QListWidget& list)
{
    // Captures what follows the stamp: "07:08:09 Started" gives "Started".
    static const QRegularExpression stampedLine(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d (.*)$"));
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        const QRegularExpressionMatch match = stampedLine.match(list.item(row)->text());
        if (!match.hasMatch())
            qFatal("line without a time stamp: %s", qPrintable(list.item(row)->text()));
        texts << match.captured(1);
    }
    return texts;
}

void CtrlClickRow(QListWidget& list, int row)
{
    // A row scrolled out of view has its rectangle outside the viewport, where the click would
    // miss it.
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualItemRect(list.item(row)).center());
}

QPoint RightClick(QWidget& target)
{
    const QPoint at(target.width() - 10, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target.mapToGlobal(at));
    // sendEvent returns only after the target has handled the event, so callers can look for the
    // menu at once.
    QApplication::sendEvent(&target, &click);
    return click.globalPos();
}
