#include "HistoryMonitor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "common/DateTime.h"
#include "history/HistoryGridDelegate.h"
#include "history/HistoryRowTexts.h"
#include "monitors/MonitorHost.h"
#include "monitors/MonitorWindow.h"
#include "shell/Scaling.h"

namespace {

constexpr int DefaultHeight = 280;
// What the window needs beside the columns End to Address: its frame and the scroll bar.
constexpr int WindowMargin = 30;
constexpr int ColumnCount = HistoryColumn::Count;
constexpr int EndColumn = HistoryColumn::End;
constexpr int AddressColumn = HistoryColumn::Address;
constexpr int LastColumn = ColumnCount - 1;

} // namespace

THistoryMonitor::THistoryMonitor(TMonitorHost& host, QWidget* parent) : TaskMonitor(host, parent)
{
    setWindowFlags(MonitorWindowFlags(Qt::WindowMinimizeButtonHint));
    BuildControls();
    BuildPopupMenu();
    FormCreate();
}

void THistoryMonitor::FormCreate()
{
    setWindowTitle(QStringLiteral("History monitor"));
    MeasureDefaultWidths();
    // Rows as high as a character of the font the widths were measured in.
    SGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(QApplication::font()).height());
    ApplyDefaultWidths();
    resize(FittedWindowWidth(), Scaled(DefaultHeight));
}

// With the window's own font, the system's rather than the grid's smaller one.
void THistoryMonitor::MeasureDefaultWidths()
{
    const QFontMetrics metrics(QApplication::font());
    const auto width = [&metrics](const std::string& sample) { return metrics.horizontalAdvance(ShownText(sample)); };
    const int average = metrics.averageCharWidth();
    const int size = width("12345 Kb");
    // The title row draws its titles within the style's margins.
    const int titleMargins = 2 * SGrid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, SGrid);
    DefaultColWidths = {
        width(HistoryMomentText(LocalNow(), Host.Formatter())),
        std::max(width("555"), width("Task") + titleMargins),
        30 * average,
        width("55555:55555/55555.55555"),
        width("55.55.55"),
        size,
        size,
        width("55555"),
        36 * average,
    };
}

void THistoryMonitor::ApplyDefaultWidths()
{
    for (int column = 0; column < ColumnCount; ++column)
        SGrid->setColumnWidth(column, DefaultColWidths[static_cast<std::size_t>(column)]);
}

int THistoryMonitor::FittedWindowWidth() const
{
    int width = Scaled(WindowMargin);
    for (int column = EndColumn; column <= AddressColumn; ++column)
        width += SGrid->columnWidth(column);
    return width;
}

void THistoryMonitor::FitWindowWidth()
{
    resize(FittedWindowWidth(), height());
}

void THistoryMonitor::SetTaskNum(std::int16_t task, std::int16_t type)
{
    Fields.TaskNum = task;
    Fields.TaskType = type;
    Fields.TaskText().clear();
    SetEnabled(true);
    SetCaption(HistoryCaption(Fields.TaskNum, "No history file"));
}

void THistoryMonitor::SetupTask(const TTaskCTL& settings)
{
    RememberedStamp.reset();
    Fields.TaskNum = settings.TaskNum;
    Fields.TaskType = settings.TaskType;
    PlaceWindow(settings);
    Fields.TaskText() = settings.HistoryFile;
    SetEnabled(true);
    if (!settings.Enabled)
        ToggleEnabled();
}

// Placed in the normal state first, so that a minimized window is restored to this place.
void THistoryMonitor::PlaceWindow(const TTaskCTL& settings)
{
    SetMinimized(false);
    if (settings.Width > 0)
        WidthFromSettings = true;
    const int width = settings.Width > 0 ? settings.Width : this->width();
    const int height = settings.Height < 0 ? Scaled(DefaultHeight) : settings.Height;
    setGeometry(std::max<int>(settings.Left, 0), std::max<int>(settings.Top, 0), width, height);
    SetMinimized(settings.Minimized);
}

void THistoryMonitor::SetMinimized(bool minimized)
{
    setWindowState(minimized ? windowState() | Qt::WindowMinimized : windowState() & ~Qt::WindowMinimized);
}

void THistoryMonitor::SetEnabled(bool value)
{
    Fields.Enabled = value;
    SetCaption(HistoryCaption(Fields.TaskNum, value ? Fields.TaskText() : "Disabled!"));
    setWindowIcon(value ? GoIconBig() : StopIconBig());
}

void THistoryMonitor::FormClick(QObject*)
{
    if (!Fields.Enabled)
        return;
    const THistoryFound* found = Host.HistoryFound(Wanted());
    if (!found || found->Read.Outcome == THistoryOutcome::Unchanged)
        return;
    RememberedStamp = found->Read.Stamp;
    if (found->Read.Outcome == THistoryOutcome::OpenFailed)
        SetEnabled(false);
    else
        ShowLook(HistoryLookTexts(found->Read, found->Entries.data(), Host.Formatter()));
}

THistoryWanted THistoryMonitor::Wanted() const
{
    return {Key(), Fields.TaskText(), RememberedStamp};
}

// A look without entries leaves the rows shown as they were.
void THistoryMonitor::ShowLook(const THistoryLook& look)
{
    pnlHeading->setText(ShownText(look.Heading));
    if (!look.Rows.empty())
        ShowRows(look.Rows);
}

// Qt merges the repaints of all cells into one, so the rows need no batching of their own.
void THistoryMonitor::ShowRows(const std::vector<THistoryRow>& rows)
{
    const int count = static_cast<int>(rows.size());
    SGrid->setRowCount(count);
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            SetCell(row, column, rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    SelectRows(count - 1, count - 1);
    // The newest entry comes into view with the leftmost column showing.
    SGrid->scrollTo(SGrid->model()->index(count - 1, EndColumn));
}

void THistoryMonitor::SetCell(int row, int column, const std::string& text)
{
    if (QTableWidgetItem* item = SGrid->item(row, column))
        item->setText(ShownText(text));
    else
        SGrid->setItem(row, column, new QTableWidgetItem(ShownText(text)));
}

// Columns End to Location of the rows; the far corner becomes the current cell without
// scrolling to it, and the near one anchors a later Shift selection.
void THistoryMonitor::SelectRows(int top, int bottom)
{
    const QModelIndex corner = SGrid->model()->index(bottom, LastColumn);
    SGrid->setAutoScroll(false);
    SGrid->setCurrentCell(top, EndColumn);
    SGrid->selectionModel()->select(QItemSelection(SGrid->model()->index(top, EndColumn), corner),
                                    QItemSelectionModel::ClearAndSelect);
    SGrid->selectionModel()->setCurrentIndex(corner, QItemSelectionModel::NoUpdate);
    SGrid->setAutoScroll(true);
}

void THistoryMonitor::SGridDrawCell(int column, int textWidth)
{
    if (column != EndColumn || FirstColumnFitted)
        return;
    SGrid->setColumnWidth(EndColumn, textWidth + 5);
    FirstColumnFitted = true;
    if (!WidthFromSettings)
        FitWindowWidth();
}

bool THistoryMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SGrid && event->type() == QEvent::KeyPress && SGridKeyDown(static_cast<const QKeyEvent&>(*event)))
        return true;
    return TaskMonitor::eventFilter(watched, event);
}

// Ctrl+Left and Ctrl+Right scroll by one column and leave the current cell where it is.
bool THistoryMonitor::SGridKeyDown(const QKeyEvent& event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    QScrollBar* bar = SGrid->horizontalScrollBar();
    if (event.key() == Qt::Key_Right)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (event.key() == Qt::Key_Left)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else
        return false;
    return true;
}

void THistoryMonitor::contextMenuEvent(QContextMenuEvent* event)
{
    if (!PopupOverClient(*this, *Popup, *event, TPopupPlace::LeftOfMouse))
        TaskMonitor::contextMenuEvent(event);
}

void THistoryMonitor::PopupPopup()
{
    PUHorizLinesItem->setChecked(HorizontalLines);
    PUEnabledItem->setChecked(Fields.Enabled);
    PUStrechH->setEnabled(!isMinimized());
    PUStretchV->setEnabled(!isMinimized());
}

void THistoryMonitor::PUEnabledItemClick()
{
    ToggleEnabled();
}

void THistoryMonitor::PUDefSizeItemClick()
{
    ApplyDefaultWidths();
    FitWindowWidth();
    FirstColumnFitted = false;
}

void THistoryMonitor::PUHorizLinesItemClick()
{
    HorizontalLines = !HorizontalLines;
    GridDelegate->SetHorizontalLines(HorizontalLines);
    SGrid->viewport()->update();
}

void THistoryMonitor::PUStrechHClick()
{
    Host.StretchHorizontally(*this);
}

void THistoryMonitor::PUStretchVClick()
{
    Host.StretchVertically(*this);
}

void THistoryMonitor::PUCopyItemClick()
{
    const auto [top, bottom] = SelectedRows();
    if (top < 0)
        return;
    QString text;
    for (int row = top; row <= bottom; ++row)
        text += RowText(row) + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(text);
}

// Every column of the row, whatever columns the selection covers.
QString THistoryMonitor::RowText(int row) const
{
    QStringList cells;
    for (int column = 0; column < ColumnCount; ++column) {
        const QTableWidgetItem* item = SGrid->item(row, column);
        cells << (item ? item->text() : QString());
    }
    return cells.join(QLatin1Char('\t'));
}

// From the top to the bottom row of the selection; the current row when nothing is selected.
std::pair<int, int> THistoryMonitor::SelectedRows() const
{
    const QList<QTableWidgetSelectionRange> ranges = SGrid->selectedRanges();
    if (ranges.isEmpty())
        return {SGrid->currentRow(), SGrid->currentRow()};
    int top = ranges.front().topRow();
    int bottom = ranges.front().bottomRow();
    for (const QTableWidgetSelectionRange& range : ranges) {
        top = std::min(top, range.topRow());
        bottom = std::max(bottom, range.bottomRow());
    }
    return {top, bottom};
}

void THistoryMonitor::PUSelectAllItemClick()
{
    SelectRows(0, SGrid->rowCount() - 1);
}
