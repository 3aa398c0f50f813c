/*
 * Checks how SetHint splits one hint at its first bar into a tooltip and a status text, on both a
 * widget and an action; a hint without a bar goes to both.
 */
#include "monitors/MonitorWindow.h"

#include <QAction>
#include <QTest>
#include <QWidget>

class MonitorWindowTest : public QObject {
    Q_OBJECT

private slots:
    void hintGivesTooltipBeforeTheBarStatusTextAfterIt_data();
    void hintGivesTooltipBeforeTheBarStatusTextAfterIt();
};

void MonitorWindowTest::hintGivesTooltipBeforeTheBarStatusTextAfterIt_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("status");
    QTest::newRow("no bar") << "Load profile" << "Load profile" << "Load profile";
    QTest::newRow("tooltip only") << "Tile|" << "Tile" << "";
    QTest::newRow("status only") << "|Current time" << "" << "Current time";
    QTest::newRow("first bar splits") << "short|long|more" << "short" << "long|more";
    QTest::newRow("empty") << "" << "" << "";
}

void MonitorWindowTest::hintGivesTooltipBeforeTheBarStatusTextAfterIt()
{
    QFETCH(QString, hint);
    QFETCH(QString, tooltip);
    QFETCH(QString, status);
    QWidget control;
    // Has no text of its own, because QAction::toolTip() falls back to the action's text when no
    // tooltip is set and would hide an empty one.
    QAction command;
    // Texts set before, so that an empty hint is seen to clear them.
    for (QObject* target : {static_cast<QObject*>(&control), static_cast<QObject*>(&command)}) {
        // QWidget and QAction share no base class with these setters, but both have properties of
        // these names, so one loop serves them.
        target->setProperty("toolTip", QStringLiteral("old"));
        target->setProperty("statusTip", QStringLiteral("old"));
    }
    SetHint(control, hint);
    SetHint(command, hint);
    QCOMPARE(control.toolTip(), tooltip);
    QCOMPARE(control.statusTip(), status);
    QCOMPARE(command.toolTip(), tooltip);
    QCOMPARE(command.statusTip(), status);
}

QTEST_MAIN(MonitorWindowTest)
#include "MonitorWindowTest.moc"
