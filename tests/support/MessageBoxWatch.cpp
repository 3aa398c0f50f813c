/*
 * A repeating 10 ms timer looks for a visible modal message box, notes what it shows and closes it
 * with Escape.
 */
#include "support/MessageBoxWatch.h"

#include <QApplication>
#include <QTest>

TMessageBoxWatch::TMessageBoxWatch()
{
    Poll.setInterval(10);
    // The timer also fires inside a box's own event loop, so a blocking exec() gets its answer.
    QObject::connect(&Poll, &QTimer::timeout, [this] { AnswerOpenBox(); });
    Poll.start();
}

void TMessageBoxWatch::AnswerOpenBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    FSeen.push_back({box->windowTitle(), box->text(), box->icon()});
    QTest::keyClick(box, Qt::Key_Escape);
}

QString TMessageBoxWatch::OnlyText() const
{
    if (FSeen.empty())
        return {};
    return FSeen.size() == 1 ? FSeen.front().Text : QStringLiteral("(%1 boxes)").arg(FSeen.size());
}
