#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/HistoryReader.h"
#include "history/HistoryRowTexts.h"
#include "monitors/TaskMonitor.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QTableWidget;
class THistoryGridDelegate;

// The newest entries of one mail history file in a grid, under a line that tells when the
// file was created or packed. It watches the file's stamp instead of a task record.
class THistoryMonitor : public TaskMonitor {
    Q_OBJECT

public:
    explicit THistoryMonitor(TMonitorHost& host, QWidget* parent = nullptr);

    void SetTaskNum(std::int16_t task, std::int16_t type) override;
    // The window must be in the main window's client area by now: the area places a window
    // added later by itself.
    void SetupTask(const TTaskCTL& settings) override;
    void SetEnabled(bool value) override;
    void FormClick(QObject* sender) override;
    // What the monitor's next look at its file is to read.
    [[nodiscard]] THistoryWanted Wanted() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildGrid();
    void BuildPopupMenu();
    void FormCreate();
    void MeasureDefaultWidths();
    void ApplyDefaultWidths();
    [[nodiscard]] int FittedWindowWidth() const;
    void FitWindowWidth();

    void PlaceWindow(const TTaskCTL& settings);
    void SetMinimized(bool minimized);
    void ShowLook(const THistoryLook& look);
    void ShowRows(const std::vector<THistoryRow>& rows);
    void SetCell(int row, int column, const std::string& text);
    void SelectRows(int top, int bottom);
    [[nodiscard]] std::pair<int, int> SelectedRows() const;
    [[nodiscard]] QString RowText(int row) const;

    void SGridDrawCell(int column, int textWidth);
    [[nodiscard]] bool SGridKeyDown(const QKeyEvent& event);
    void PopupPopup();
    void PUEnabledItemClick();
    void PUDefSizeItemClick();
    void PUHorizLinesItemClick();
    void PUStrechHClick();
    void PUStretchVClick();
    void PUCopyItemClick();
    void PUSelectAllItemClick();

    // Nothing until the first look, so that it reads the file whatever its stamp.
    std::optional<TFileStamp> RememberedStamp;
    std::array<int, HistoryColumn::Count> DefaultColWidths{};
    bool FirstColumnFitted = false;
    bool WidthFromSettings = false;
    bool HorizontalLines = false;

    QWidget* Client = nullptr;
    QLabel* pnlHeading = nullptr;
    QTableWidget* SGrid = nullptr;
    THistoryGridDelegate* GridDelegate = nullptr;

    QMenu* Popup = nullptr;
    QAction* PUEnabledItem = nullptr;
    QAction* PUDefSizeItem = nullptr;
    QAction* PUHorizLinesItem = nullptr;
    QAction* PUStrechH = nullptr;
    QAction* PUStretchV = nullptr;
    QAction* PUCopyItem = nullptr;
    QAction* PUSelectAllItem = nullptr;
};
