#pragma once

#include <QStyledItemDelegate>

class QTableView;

// Draws the cells of a history monitor's grid: the numbers right-aligned in columns that
// grow to fit the widest number drawn and never shrink, vertical lines between all cells
// and, when asked for, horizontal lines between the rows.
class THistoryGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit THistoryGridDelegate(QTableView& grid);

    void SetHorizontalLines(bool value) { HorizontalLines = value; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // After a cell with text was drawn; the width is the text's in the grid's font.
    void CellDrawn(int column, int textWidth) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void PaintRightAligned(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintLines(QPainter* painter, const QStyleOptionViewItem& option) const;

    QTableView& Grid;
    bool HorizontalLines = false;
};
