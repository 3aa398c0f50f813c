/*
 * Keeps a bounded list of text lines that follows its newest entry. AppendLine adds a row and then
 * either calls ShowNewestLine, which trims, selects and scrolls, or marks the work as pending
 * while a TLineBatch is open. OpenBatches and LinesPending carry that state between the list and
 * its batches, so the list may exceed MaxLines until the outermost batch closes. A batch refers to
 * its list and must end before the list does.
 */
#include "MessageListBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <utility>

#include "monitors/MonitorWindow.h"

namespace {

// Every line is one line of the list's font and the list's scroll width wide, so the size
// is measured once per font rather than by laying out a text at every new line.
class TFixedLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A default QSize is invalid, so the first call measures; after that only a change of font
        // does.
        if (!MeasuredSize.isValid() || option.font != MeasuredFont) {
            MeasuredFont = option.font;
            MeasuredSize = {TMessageListBox::ScrollWidth, QStyledItemDelegate::sizeHint(option, index).height()};
        }
        return MeasuredSize;
    }

private:
    mutable QFont MeasuredFont;
    mutable QSize MeasuredSize;
};

} // namespace

TMessageListBox::TMessageListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A view does not own its delegate, so the list is made its parent to have it deleted.
    setItemDelegate(new TFixedLineDelegate(this));
    setUniformItemSizes(true);
    GreyWhenIdle(horizontalScrollBar());
    GreyWhenIdle(verticalScrollBar());
    KeepSelectionOnRightClick(*this);
}

TMessageListBox::TLineBatch::TLineBatch(TMessageListBox& list) : List(list)
{
    ++List.OpenBatches;
}

TMessageListBox::TLineBatch::~TLineBatch()
{
    // The exchange runs only when the count reaches 0: an inner batch leaves the mark for the
    // outer one, which shows the lines of both.
    if (--List.OpenBatches == 0 && std::exchange(List.LinesPending, false))
        List.ShowNewestLine();
}

void TMessageListBox::AppendLine(const QString& line)
{
    addItem(line);
    if (OpenBatches > 0)
        LinesPending = true;
    else
        ShowNewestLine();
}

void TMessageListBox::DropLastLine()
{
    // takeItem hands the item over to the caller, hence the delete. A drop does not set
    // LinesPending.
    if (count() > 0)
        delete takeItem(count() - 1);
}

void TMessageListBox::ShowNewestLine()
{
    if (count() == 0)
        return;
    setUpdatesEnabled(false);
    // With 203 rows after a batch, rows are taken from the top three times, leaving the newest
    // 200.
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
    // Walking the rows gives list order even if the user selected row 5 before row 2.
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
    // rangeChanged comes only with a change, so the bar must start out grey. A range of 0 to 0
    // keeps it grey, 0 to 40 enables it.
    bar->setEnabled(false);
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int minimum, int maximum) { bar->setEnabled(maximum > minimum); });
}
