#pragma once

#include <QMdiArea>
#include <QPoint>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "activity/ActivityDB.h"
#include "history/HistoryReader.h"
#include "monitors/MonitorHost.h"
#include "monitors/StuckWatch.h"
#include "support/DatabaseFile.h"
#include "support/FixedDateTimeFormatter.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

class QListWidget;

// The main window's side of the monitor contract, over a real reader of a real database.
class TTestMonitorHost : public TMonitorHost {
public:
    explicit TTestMonitorHost(const TTempDir& dir);
    ~TTestMonitorHost() override;

    TMonitorKey NewMonitorKey() override { return ++LastKey; }
    void Invalidate(std::uint16_t task) override { Database.Invalidate(task); }
    // Read when asked, as the main window's reader would have read it for the tick.
    [[nodiscard]] const TTaskFetch* TaskFetch(const TTaskWanted& wanted) override;
    [[nodiscard]] const THistoryFound* HistoryFound(const THistoryWanted& wanted) override;
    [[nodiscard]] const TDateTimeFormatter& Formatter() const override { return FixedFormatter; }
    // As the main window does: across the whole client area.
    void StretchHorizontally(TaskMonitor& monitor) override;
    void StretchVertically(TaskMonitor& monitor) override;
    [[nodiscard]] const TClock& Clock() const override { return TestClock; }
    [[nodiscard]] const TStuckLimits& StuckLimits() const override { return Limits; }
    // The reports are kept for the tests to read.
    void MonitorStopped(TaskMonitor&, const std::string& caption) override { Stopped.push_back(caption); }
    void MonitorStuck(TaskMonitor&, const std::string& line) override { Stuck.push_back(line); }

    void Open();
    // What one timer tick of the main window does for one monitor.
    void Tick(TaskMonitor& monitor);

    TTestClock TestClock;
    TStuckLimits Limits;
    std::vector<std::string> Stopped;
    std::vector<std::string> Stuck;

private:
    const TTempDir& Dir;
    TActivityDB Database;
    TFixedDateTimeFormatter FixedFormatter;
    TMonitorKey LastKey = 0;
    TTaskFetch Fetched;
    TActivityRecord Scratch;
    THistoryFound Found;
    std::unique_ptr<THistoryBuffer> Buffer = std::make_unique<THistoryBuffer>();
};

// What a monitor window test stands on: an empty database as the mailer creates it in a
// temporary folder, the host over it, and a shown client area for the windows.
struct TMonitorTestBed {
    TMonitorTestBed();

    [[nodiscard]] std::filesystem::path DatabaseFile() const { return Database.Path(); }
    // A fresh window of `type` from the factory, in the client area but not yet shown.
    [[nodiscard]] TaskMonitor* NewWindow(std::int16_t type);
    void Show(TaskMonitor& monitor);
    // What the main window's New command does, with the user's keys typed into the New Task
    // Monitor dialog: the task number, then the Alt shortcut of a monitor type and Enter.
    // The new window watches the task and is shown; nullptr when the dialog was not accepted.
    [[nodiscard]] TaskMonitor* NewWindowThroughDialog(const QString& task, Qt::Key typeKey);
    // The project's updater starts or stops a program on the task: 0 on success.
    [[nodiscard]] std::uint16_t Post(std::uint8_t task, bool start, const std::string& name = {},
                                     const std::string& text = {}) const;

    TDatabaseFile Database;
    TTestMonitorHost Host;
    QMdiArea Area;
};

// A record as a mailer task writes it.
[[nodiscard]] TActivityRecord TaskRecord(std::uint32_t state, const std::string& text = {});

// The list's lines without their time stamps; a line without one ends the test.
[[nodiscard]] QStringList MessageTexts(const QListWidget& list);
void CtrlClickRow(QListWidget& list, int row);
// A right click near the top right corner of `target`, delivered as the window system
// delivers it; returns where on the screen it was.
QPoint RightClick(QWidget& target);
