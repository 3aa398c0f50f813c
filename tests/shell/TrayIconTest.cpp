/*
 * Drives the tray icon without a desktop tray: the tests call its methods, emit its activation
 * signal and trigger its menu items by hand. A summary passed to ShowSummary decides both the
 * colour and the tooltip, and the drawn pixels are checked as well as the reported colour. Clicks
 * and the Show item act on the main window directly, while the other commands only leave the icon
 * as signals for its owner.
 */
#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QtTest>

#include "shell/TrayIcon.h"

namespace {

// The colour at the centre of the icon as the tray would draw it.
QColor CentreColour(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().pixelColor(16, 16);
}

// Finds the item by object name, not by its text; the result is null if the menu has no such item.
QAction* MenuItem(TTrayIcon& tray, const char* name)
{
    return tray.contextMenu()->findChild<QAction*>(name);
}

} // namespace

class TrayIconTest : public QObject {
    Q_OBJECT

private slots:
    void colourAndToolTipFollowTheSummary()
    {
        QMainWindow window;
        TTrayIcon tray(window);
        QCOMPARE(tray.Colour(), TTrayColour::Green);
        QCOMPARE(tray.toolTip(), QString("Tollbrook Activity Monitor"));
        const QColor green = CentreColour(tray.icon());
        // Colours are compared by ratio, so the exact shade may change as long as green clearly
        // outweighs red.
        QVERIFY(green.green() > 2 * green.red());

        TTraySummary summary;
        summary.MailWaiting = true;
        summary.SessionTasks = {2};
        tray.ShowSummary(summary);
        QCOMPARE(tray.Colour(), TTrayColour::Yellow);
        QCOMPARE(tray.toolTip(), QString("Tollbrook Activity Monitor\nIndicators: Mail\nTasks in session: 2"));
        const QColor yellow = CentreColour(tray.icon());
        QVERIFY(yellow.red() > 2 * yellow.blue() && yellow.green() > 2 * yellow.blue());

        // Mail is still waiting here, so this also shows that red wins over yellow.
        summary.DatabaseOpen = false;
        tray.ShowSummary(summary);
        QCOMPARE(tray.Colour(), TTrayColour::Red);
        // The red disc carries the white mark of a monitor stopped by an error.
        const QImage red = tray.icon().pixmap(32, 32).toImage();
        // The disc's own red is sampled low down, at y = 26, because the white mark covers the
        // spot at y = 12.
        QVERIFY(red.pixelColor(16, 26).red() > 2 * red.pixelColor(16, 26).green());
        QCOMPARE(red.pixelColor(16, 12), QColor(Qt::white));

        // A default summary must clear everything set before, down to the same green pixel as at
        // the start.
        tray.ShowSummary({});
        QCOMPARE(tray.Colour(), TTrayColour::Green);
        QCOMPARE(CentreColour(tray.icon()), green);
    }

    void clickAndShowBringTheWindowBack()
    {
        QMainWindow window;
        TTrayIcon tray(window);
        QAction* show = MenuItem(tray, "TrayShowItem");
        QVERIFY(show);
        QCOMPARE(show->text(), QString("Show"));

        emit tray.activated(QSystemTrayIcon::Trigger);
        QVERIFY(window.isVisible());
        window.hide();
        // Only a plain click: the menu opens on the other button.
        emit tray.activated(QSystemTrayIcon::Context);
        QVERIFY(!window.isVisible());

        show->trigger();
        QVERIFY(window.isVisible());
        window.showMinimized();
        QVERIFY(window.isMinimized());
        emit tray.activated(QSystemTrayIcon::Trigger);
        // Qt counts a minimised window as visible, so isVisible alone would not show that the
        // click restored it.
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }

    void menuCommandsAreSignals()
    {
        QMainWindow window;
        TTrayIcon tray(window);
        QSignalSpy newMonitor(&tray, &TTrayIcon::NewMonitorRequested);
        QSignalSpy exit(&tray, &TTrayIcon::ExitRequested);
        QStringList texts;
        for (QAction* item : tray.contextMenu()->actions())
            texts << item->text();
        // The empty text is the separator between the commands and Exit.
        QCOMPARE(texts, QStringList({"Show", "New task monitor...", "", "Exit"}));

        MenuItem(tray, "TrayNewItem")->trigger();
        QCOMPARE(newMonitor.count(), 1);
        QCOMPARE(exit.count(), 0);
        MenuItem(tray, "TrayExitItem")->trigger();
        QCOMPARE(exit.count(), 1);
        QCOMPARE(newMonitor.count(), 1);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TrayIconTest)
#include "TrayIconTest.moc"
