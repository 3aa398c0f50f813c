#include "MessageListBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Gives every line at least the list's scroll width, so the list scrolls that far.
class TWideLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), TMessageListBox::ScrollWidth));
        return size;
    }
};

} // namespace

TMessageListBox::TMessageListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new TWideLineDelegate(this));
    GreyWhenIdle(horizontalScrollBar());
    GreyWhenIdle(verticalScrollBar());
}

void TMessageListBox::AppendLine(const QString& line)
{
    addItem(line);
    ShowNewestLine();
}

void TMessageListBox::DropLastLine()
{
    if (count() > 0)
        delete takeItem(count() - 1);
}

void TMessageListBox::ShowNewestLine()
{
    if (count() == 0)
        return;
    setUpdatesEnabled(false);
    while (count() > MaxLines)
        delete takeItem(0);
    clearSelection();
    setCurrentRow(count() - 1, QItemSelectionModel::ClearAndSelect);
    setUpdatesEnabled(true);
    scrollToItem(item(count() - 1));
}

void TMessageListBox::ResetLook()
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString TMessageListBox::ChosenLinesText() const
{
    const bool onlySelected = !selectedItems().isEmpty();
    QString text;
    for (int row = 0; row < count(); ++row) {
        if (!onlySelected || item(row)->isSelected())
            text += item(row)->text() + QStringLiteral("\r\n");
    }
    return text;
}

void TMessageListBox::CopyChosenLines() const
{
    if (count() > 0)
        QGuiApplication::clipboard()->setText(ChosenLinesText());
}

void TMessageListBox::GreyWhenIdle(QScrollBar* bar)
{
    bar->setEnabled(false);
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int minimum, int maximum) { bar->setEnabled(maximum > minimum); });
}
