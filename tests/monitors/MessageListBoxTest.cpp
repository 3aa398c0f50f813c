/*
 * Drives a shown message list box through nested line batches and over-wide text. Append feeds it
 * consecutive numbers, so a row's text tells how many lines went before it. The first test reads
 * which lines, selection and scroll position are left once the outermost batch has closed; the
 * second compares row geometry with the fixed ScrollWidth.
 */
#include "monitors/MessageListBox.h"

#include <QScrollBar>
#include <QTest>

class MessageListBoxTest : public QObject {
    Q_OBJECT

private slots:
    void batchShowsItsLinesOnceWhenTheOutermostCloses();
    void everyLineIsTheScrollWidthWideWhateverItsText();

private:
    static void Append(TMessageListBox& list, int first, int count)
    {
        for (int line = first; line < first + count; ++line)
            list.AppendLine(QString::number(line));
    }
};

void MessageListBoxTest::batchShowsItsLinesOnceWhenTheOutermostCloses()
{
    TMessageListBox list;
    list.resize(300, 200);
    list.show();
    // One line short of the 200 the list keeps, with the newest, row 198, current.
    Append(list, 0, 199);
    {
        const TMessageListBox::TLineBatch outer(list);
        {
            const TMessageListBox::TLineBatch inner(list);
            Append(list, 199, 3);
        }
        // Closing the inner batch settles nothing: the list holds 202 lines, over its limit, and
        // the selection is still where it was before the outer batch opened.
        QCOMPARE(list.count(), 202);
        QCOMPARE(list.currentRow(), 198);
        Append(list, 202, 2);
    }
    QCOMPARE(list.count(), TMessageListBox::MaxLines);
    QCOMPARE(list.item(0)->text(), QStringLiteral("4"));
    QListWidgetItem* newest = list.item(TMessageListBox::MaxLines - 1);
    QCOMPARE(newest->text(), QStringLiteral("203"));
    QCOMPARE(list.selectedItems(), QList<QListWidgetItem*>{newest});
    QCOMPARE(list.currentItem(), newest);
    const QRect shown = list.visualItemRect(newest);
    QVERIFY(shown.top() >= 0 && shown.bottom() < list.viewport()->height());

    // A batch without new lines leaves the user's selection alone.
    list.setCurrentRow(5, QItemSelectionModel::ClearAndSelect);
    { const TMessageListBox::TLineBatch idle(list); }
    QCOMPARE(list.currentRow(), 5);
}

void MessageListBoxTest::everyLineIsTheScrollWidthWideWhateverItsText()
{
    TMessageListBox list;
    list.resize(300, 200);
    list.show();
    list.AppendLine(QStringLiteral("short"));
    list.AppendLine(QString(400, QLatin1Char('W')));
    for (int row = 0; row < list.count(); ++row)
        QCOMPARE(list.visualItemRect(list.item(row)).width(), TMessageListBox::ScrollWidth);
    // The scroll range follows the fixed width, not the 400 letters of the longest text.
    QCOMPARE(list.horizontalScrollBar()->maximum(), TMessageListBox::ScrollWidth - list.viewport()->width());
    QCOMPARE(list.visualItemRect(list.item(0)).height(), list.visualItemRect(list.item(1)).height());
}

QTEST_MAIN(MessageListBoxTest)
#include "MessageListBoxTest.moc"
