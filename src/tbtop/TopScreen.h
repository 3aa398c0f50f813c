#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "HistoryView.h"
#include "TopOptions.h"
#include "TopSession.h"
#include "common/DateTime.h"

// The live view in the terminal (ncurses): the task table, a task's log, the mail history
// and the list of keys, ticked every 500 ms and redrawn at the terminal's size.
class TTopScreen {
public:
    TTopScreen(TTopSession& session, const TTopOptions& options, const std::string& historyFolder,
               const TDateTimeFormatter& formatter);

    // Runs until q or `stop`; answers the exit code (1 when the database can no longer be
    // read: the error line is then on standard error).
    [[nodiscard]] int Run(const std::atomic<bool>& stop);

private:
    enum class TView { Table, Log, History, Keys };

    void Tick();
    void HandleKey(int key);
    void TableKey(int key);
    void ScrollKey(int key);
    void Draw();
    void DrawTable(int top, int rows);
    void DrawLog(int top, int rows);
    void DrawHistory(int top, int rows);
    void DrawKeys(int top, int rows);
    void DrawLines(const std::vector<std::string>& lines, int top, int rows);
    void DrawFooter(int line);
    void PutLine(int line, const std::string& text, int attributes = 0);
    void MoveSelection(int by);

    TTopSession& Session;
    const TTopOptions& Options;
    const TDateTimeFormatter& Formatter;
    THistoryView History;
    TView View = TView::Table;
    std::uint16_t Selected = 0;
    int FirstRow = 0;
    // Lines scrolled up from the newest in the log and history views.
    int ScrollBack = 0;
    bool Paused = false;
    bool Quit = false;
    bool ReadFailed = false;
};
