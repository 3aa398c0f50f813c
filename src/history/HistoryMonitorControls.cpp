// Builds the history monitor's heading, grid and pop-up menu.
#include "HistoryMonitor.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include "history/HistoryGridDelegate.h"
#include "history/HistoryRowTexts.h"
#include "monitors/MonitorWindow.h"
#include "shell/Scaling.h"

namespace {

constexpr int HeadingHeight = 25;
// The title row is the grid's header; these are the rows below it until the first read.
constexpr int InitialRows = 100;

// Titles are matched to columns by position, so their order has to follow the HistoryColumn
// numbers.
QStringList ColumnTitles()
{
    QStringList titles;
    for (const char* title : HistoryColumnTitles)
        titles << QString::fromLatin1(title);
    return titles;
}

} // namespace

// Has to run before FormCreate, which measures, sizes and fits the grid made here. The heading and
// the grid are children of Client and are deleted with it.
void THistoryMonitor::BuildControls()
{
    Client = new QWidget;
    Client->setObjectName(QStringLiteral("Client"));
    SetDesignFont(*Client, false);
    SetHint(*Client, QStringLiteral("Mail history monitor"));

    pnlHeading = new QLabel(Client);
    pnlHeading->setObjectName(QStringLiteral("pnlHeading"));
    // Heading text is shown literally, so characters that look like markup are not interpreted.
    pnlHeading->setTextFormat(Qt::PlainText);
    pnlHeading->setFixedHeight(Scaled(HeadingHeight));
    pnlHeading->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlHeading->setAlignment(Qt::AlignCenter);
    SetHint(*pnlHeading, QStringLiteral("Mail history file information"));
    // Creates SGrid, which must exist before the layout below takes it in.
    BuildGrid();

    auto* layout = new QVBoxLayout(Client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlHeading);
    layout->addWidget(SGrid);
    setWidget(Client);
}

void THistoryMonitor::BuildGrid()
{
    // The rows start without items; SetCell creates an item the first time a cell gets a text, and
    // ShowRows replaces this row count with the number of entries read.
    SGrid = new QTableWidget(InitialRows, HistoryColumn::Count, Client);
    SGrid->setObjectName(QStringLiteral("SGrid"));
    KeepSelectionOnRightClick(*SGrid);
    SGrid->setHorizontalHeaderLabels(ColumnTitles());
    SGrid->verticalHeader()->hide();
    // Row heights come from the default section size that FormCreate sets, not from the contents
    // or the user.
    SGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lowers the style's own minimum, which could be taller than the one-character row height set
    // in FormCreate.
    SGrid->verticalHeader()->setMinimumSectionSize(1);
    // The title row only labels its columns: a click on it selects nothing.
    SGrid->horizontalHeader()->setSectionsClickable(false);
    SGrid->horizontalHeader()->setHighlightSections(false);
    // Likewise lets a column become as narrow as its measured or drawn text asks for.
    SGrid->horizontalHeader()->setMinimumSectionSize(1);
    SGrid->setCornerButtonEnabled(false);
    // A selection is one unbroken block, which suits copying from its top row to its bottom row
    // and the Shift selection anchored by SelectRows.
    SGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    SGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes a single step of the scroll bar one whole column, which SGridKeyDown relies on for
    // Ctrl+Left and Ctrl+Right.
    SGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    SGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Tab moves the focus on instead of stepping from cell to cell.
    SGrid->setTabKeyNavigation(false);
    SGrid->setWordWrap(false);
    // A text wider than its column is cut off at the edge rather than shortened with dots.
    SGrid->setTextElideMode(Qt::ElideNone);
    SGrid->setFocusPolicy(Qt::ClickFocus);
    // The delegate draws the lines: the horizontal ones come and go with the Lines command.
    SGrid->setShowGrid(false);
    // A view does not own its delegate; the delegate's constructor makes the grid its parent, so
    // it is deleted along with the grid.
    GridDelegate = new THistoryGridDelegate(*SGrid);
    SGrid->setItemDelegate(GridDelegate);
    // Queued: column 0 and the window are resized after the grid has finished painting.
    connect(GridDelegate, &THistoryGridDelegate::CellDrawn, this, &THistoryMonitor::SGridDrawCell,
            Qt::QueuedConnection);
    // Lets eventFilter see key presses before the table does; otherwise Ctrl+Left and Ctrl+Right
    // would reach the table's own cursor handling.
    SGrid->installEventFilter(this);
}

// Each item is kept in a member, through which PopupPopup later sets the check marks and disables
// the two stretch commands while the window is minimized.
void THistoryMonitor::BuildPopupMenu()
{
    Popup = NewPopup(*this, "Popup", &THistoryMonitor::PopupPopup);
    PUEnabledItem = AddPopupItem(*this, *Popup, "PUEnabledItem", QStringLiteral("&Enabled"), {},
                                 QKeySequence(Qt::CTRL | Qt::Key_E), &THistoryMonitor::PUEnabledItemClick);
    PUDefSizeItem = AddPopupItem(*this, *Popup, "PUDefSizeItem", QStringLiteral("&Default size"), {}, {},
                                 &THistoryMonitor::PUDefSizeItemClick);
    PUHorizLinesItem = AddPopupItem(*this, *Popup, "PUHorizLinesItem", QStringLiteral("&Lines"),
                                    QStringLiteral("Horizontal divider lines between each row"),
                                    QKeySequence(Qt::Key_Insert), &THistoryMonitor::PUHorizLinesItemClick);
    PUStrechH = AddPopupItem(*this, *Popup, "PUStrechH", QStringLiteral("Stretch h&orizontal"),
                             QStringLiteral("Stretch window horizontally across main window"), {},
                             &THistoryMonitor::PUStrechHClick);
    PUStretchV = AddPopupItem(*this, *Popup, "PUStretchV", QStringLiteral("Stretch &vertical"), {}, {},
                              &THistoryMonitor::PUStretchVClick);
    Popup->addSeparator()->setObjectName(QStringLiteral("PUN1"));
    PUCopyItem = AddPopupItem(*this, *Popup, "PUCopyItem", QStringLiteral("&Copy"),
                              QStringLiteral("Copy selected (or all) information in the log window to the clipboard"),
                              QKeySequence(Qt::CTRL | Qt::Key_C), &THistoryMonitor::PUCopyItemClick);
    PUSelectAllItem = AddPopupItem(*this, *Popup, "PUSelectAllItem", QStringLiteral("Se&lect all"),
                                   QStringLiteral("Mark all entries as selected"), QKeySequence(Qt::CTRL | Qt::Key_A),
                                   &THistoryMonitor::PUSelectAllItemClick);
    // Qt flips a checkable item's mark by itself when it is triggered; PopupPopup sets both marks
    // again from Fields.Enabled and HorizontalLines, which hold the real state.
    PUEnabledItem->setCheckable(true);
    PUHorizLinesItem->setCheckable(true);
}
