/*
 * Paints grid cells along two paths: number columns get their own right-aligned drawing, which may
 * widen the column on the way, and the other columns get Qt's standard drawing. Both paths then
 * add the divider lines and report the width of a non-empty text by signal, so that a listener can
 * fit a column to it. Both also take their style options from the same override, so the focus
 * frame is missing everywhere.
 */
#include "HistoryGridDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTableView>

#include "history/HistoryRowTexts.h"

namespace {

bool IsRightAligned(int column)
{
    switch (column) {
    case HistoryColumn::Task:
    case HistoryColumn::Online:
    case HistoryColumn::Sent:
    case HistoryColumn::Rcvd:
    case HistoryColumn::Cost:
        return true;
    default:
        return false;
    }
}

// An option without a widget falls back to the application's style.
const QStyle& StyleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? *option.widget->style() : *QApplication::style();
}

QPalette::ColorGroup ColorGroupOf(const QStyleOptionViewItem& option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

} // namespace

THistoryGridDelegate::THistoryGridDelegate(QTableView& grid) : QStyledItemDelegate(&grid), Grid(grid) {}

void THistoryGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The current cell looks like every other selected cell, without a focus frame.
    option->state &= ~QStyle::State_HasFocus;
}

void THistoryGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (IsRightAligned(index.column()))
        PaintRightAligned(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
    // Drawn after the cell, whose background would otherwise cover the lines.
    PaintLines(painter, option);
    const QString text = index.data().toString();
    // Rows that hold no items yet give an empty text and so report no width.
    if (!text.isEmpty())
        emit CellDrawn(index.column(), option.fontMetrics.horizontalAdvance(text));
}

void THistoryGridDelegate::PaintRightAligned(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    const int textWidth = cell.fontMetrics.horizontalAdvance(text);
    // A 40 pixel text in a 30 pixel column widens it to 44; a column that is wide enough is left
    // alone.
    if (Grid.columnWidth(index.column()) < textWidth)
        Grid.setColumnWidth(index.column(), textWidth + 4);

    // The ordinary drawing without its text fills the cell in the selection colour where selected.
    cell.text.clear();
    StyleOf(cell).drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    const bool selected = cell.state & QStyle::State_Selected;
    painter->save();
    // Until the widened column is drawn, the text must not spill into its neighbour.
    painter->setClipRect(cell.rect);
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(ColorGroupOf(cell), selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect& rect = cell.rect;
    // Leaves three pixels free at the right, the last of which takes the vertical line. In a 44
    // pixel cell a 40 pixel text starts at x + 1; in a cell still 30 wide it would start at x -
    // 13, hence the clipping.
    painter->drawText(QRect(rect.x() + rect.width() - textWidth - 3, rect.y() + 2, textWidth, rect.height() - 2),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

void THistoryGridDelegate::PaintLines(QPainter* painter, const QStyleOptionViewItem& option) const
{
    // The style hands the colour over as an int that holds the ARGB bits.
    const int hint = StyleOf(option).styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget);
    painter->save();
    painter->setPen(QColor::fromRgba(static_cast<QRgb>(hint)));
    const QRect& rect = option.rect;
    painter->drawLine(rect.topRight(), rect.bottomRight());
    if (HorizontalLines)
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
