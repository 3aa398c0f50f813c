#pragma once

#include <cstdint>
#include <string>

#include "monitors/MessageSink.h"
#include "monitors/TaskMonitor.h"

class TMessageListBox;
struct ActivityTexts;

// A task monitor with a message list: the Standard and the Simple monitor. They differ in
// their controls and menus, not in how they log, switch monitoring or stop on an error.
class TListTaskMonitor : public TaskMonitor, public TMessageSink {
    Q_OBJECT

public:
    explicit TListTaskMonitor(TMonitorHost& host, QWidget* parent = nullptr);

    void SetTaskNum(std::int16_t task, std::int16_t type) override;
    void SetupTask(const TTaskCTL& settings) override;
    void SetEnabled(bool value) override;

    // The message list as the decoder writes to it.
    void AddMessage(const std::string& text) override;
    void DropLastMessage() override;

protected:
    void showEvent(QShowEvent* event) override;

    // What a window takes of saved settings beside the task: its place, size and state,
    // and its view.
    virtual void PlaceWindow(const TTaskCTL& settings) = 0;
    // The caption and the first line of a monitor just set up.
    virtual void AnnounceStart();
    // PollTaskRecord, ending in the error reaction on a failure; true for a changed, valid
    // record in Fields.Record(). An unchanged record has its stay checked by the watchdog.
    [[nodiscard]] bool PollRecord();
    // A changed record, decoded: the watchdog learns of it and checks the stay.
    void WatchStay(const ActivityTexts& texts);
    void ShowMonitorError(const std::string& text);
    void ResetMessageListLook();
    // Qt::WindowNoState for the normal state.
    void SetShownState(Qt::WindowState state);

    // Created and placed by the window.
    TMessageListBox* MonMsgs = nullptr;

private:
    // Logs the stuck line when the watchdog fires.
    void CheckStuckLine();

    // Qt cannot minimize or maximize a sub-window before it is in a client area; that
    // waits for its first show.
    Qt::WindowState StateWhenShown = Qt::WindowNoState;
};
