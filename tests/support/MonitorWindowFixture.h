#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QTest>
#include <cstdint>
#include <memory>

#include "common/MonitorTypes.h"
#include "common/ProgramState.h"
#include "monitors/TaskMonitor.h"
#include "shell/DlgNewTask.h"
#include "shell/ProgramSettings.h"
#include "shell/Scaling.h"
#include "support/MonitorTestBed.h"
#include "support/WindowTestSupport.h"

// What the tests of one monitor window type share: a fresh test bed and program-wide
// values for every test, and the window under test found among the bed's windows.
template <typename Window>
class TMonitorWindowFixture {
protected:
    TMonitorWindowFixture(std::int16_t type, std::int16_t task) : Type(type), Task(task) {}

    // For the test's init(): true when the bed's database is open.
    [[nodiscard]] bool SetUpBed()
    {
        ResetProgramState();
        Bed = std::make_unique<TMonitorTestBed>();
        return DatabaseOpen;
    }

    // For the test's cleanup().
    void TearDownBed()
    {
        Bed.reset();
        Monitor = nullptr;
    }

    // A fresh window from the factory, in the client area but not yet shown.
    Window* NewWindow()
    {
        auto* window = qobject_cast<Window*>(Bed->NewWindow(Type));
        if (!window)
            qFatal("the factory gives no window of the type under test");
        return window;
    }

    // As the New command does it: the window watches the task and is shown.
    Window* NewMonitor()
    {
        Monitor = NewWindow();
        Monitor->SetTaskNum(Task, Type);
        Bed->Show(*Monitor);
        return Monitor;
    }

    template <typename Widget>
    Widget* Find(const char* name, TaskMonitor* monitor = nullptr, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE())
    {
        return &Child<Widget>(monitor ? *monitor : *Monitor, name, file, line);
    }

    QAction* Item(const char* name) { return Find<QAction>(name); }
    QMenu* Popup() { return Find<QMenu>("TaskPopup"); }
    // A right click on `on`; true when it opened the window's pop-up menu.
    [[nodiscard]] bool OpenPopup(QWidget& on)
    {
        LastPopupAt = RightClick(on);
        return Popup()->isVisible();
    }

    // The window state columns of a test's data table, and the settings a profile stores
    // with them for this window's task and type: the place 30, 20 and the size 400 × 300.
    static void AddStoredStateColumns()
    {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("enabled");
    }
    [[nodiscard]] TTaskCTL StoredSettings() const
    {
        QFETCH(bool, minimized);
        QFETCH(bool, maximized);
        QFETCH(bool, enabled);
        TTaskCTL settings;
        settings.Minimized = minimized;
        settings.Maximized = maximized;
        settings.Enabled = enabled;
        settings.Left = 30;
        settings.Top = 20;
        settings.Width = 400;
        settings.Height = 300;
        settings.TaskNum = Task;
        settings.TaskType = Type;
        return settings;
    }

    void Write(const TActivityRecord& record) { Bed->Database.WriteTask(Task, record, 0); }
    void Tick(TaskMonitor* monitor = nullptr) { Bed->Host.Tick(monitor ? *monitor : *Monitor); }

    const std::int16_t Type;
    const std::int16_t Task;
    std::unique_ptr<TMonitorTestBed> Bed;
    Window* Monitor = nullptr;
    QPoint LastPopupAt;
};
