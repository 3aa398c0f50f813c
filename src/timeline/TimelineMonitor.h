#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "monitors/TaskMonitor.h"
#include "timeline/TimelineSettings.h"

class QAction;
class QActionGroup;
class QMenu;
class TStateHistory;
class TTimelineHours;
class TTimelineLegend;
class TTimelineView;

// The monitor type of a timeline. Profiles keep timelines in a section of their own, never
// in the Monitors section, whose readers know the types 0 to 3 only.
inline constexpr std::int16_t TimelineMonitorType = 4;
inline constexpr const char* TimelineTypeName = "Timeline";

// What every line did over the last hours: one strip per task, coloured by the class of
// its states, from the history the main window keeps for every task it can see.
class TTimelineMonitor : public TaskMonitor {
    Q_OBJECT

public:
    // Seconds from 1970 on the local wall clock, as the history counts them.
    using TClock = std::function<std::uint32_t()>;

    TTimelineMonitor(TMonitorHost& host, const TStateHistory& history, TClock clock, QWidget* parent = nullptr);

    // Every task, over the default hours; the task given is not used.
    void SetTaskNum(std::int16_t task, std::int16_t type) override;
    // The place, the window state and Enabled; the hours and the tasks come with SetupTimeline.
    void SetupTask(const TTaskCTL& settings) override;
    void SetEnabled(bool value) override;
    // Draws again when the history changed, the choice changed or a minute began.
    void FormClick(QObject* sender) override;

    void SetupTimeline(const TTimelineSettings& settings);
    [[nodiscard]] TTimelineSettings FetchTimeline() const;

    [[nodiscard]] const TTimelineView& View() const { return *TimelineView; }
    // How often the strips were built anew; a tick with nothing new builds nothing.
    [[nodiscard]] int BuildCount() const { return Builds; }

signals:
    // A click on a task's strip: the main window opens or raises the task's Standard monitor.
    void TaskClicked(int task);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildControls();
    void BuildPopupMenu();
    QAction* AddRangeItem(int hours, const QString& caption);
    void Rebuild(std::uint32_t now);
    void ShowCaption();

    void TaskPopupPopup();
    void FillTasksMenu();
    void RangeItemClick(int hours);
    void AllTasksItemClick();
    void TaskItemClick(std::uint8_t task, bool chosen);
    void EnabledItemClick();

    const TStateHistory& History;
    TClock Clock;
    TTimelineView* TimelineView = nullptr;
    TTimelineHours* TimelineHours = nullptr;
    TTimelineLegend* TimelineLegend = nullptr;

    QMenu* TaskPopup = nullptr;
    QActionGroup* RangeItems = nullptr;
    QAction* AllTasksItem = nullptr;
    QMenu* TimelineTasksMenu = nullptr;
    QAction* EnabledItem = nullptr;

    int RangeHours = DefaultTimelineRange;
    // Empty: every task that has told something.
    std::vector<std::uint8_t> Tasks;
    // What the strips were last built from.
    std::uint64_t BuiltRevision = 0;
    std::uint32_t BuiltMinute = 0;
    bool Stale = true;
    int Builds = 0;
};
