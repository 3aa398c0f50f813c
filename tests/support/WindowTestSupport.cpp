#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

void WhenModalOpens(std::function<void(QWidget&)> action, QWidget* below)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, below] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == below)
            return;
        timer->stop();
        timer->deleteLater();
        action(*modal);
    });
    timer->start();
}

void LetTheLoopIdle()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}
