// A window test that asks for a child its window lacks, run by ChildFinderTest.
#include <QLabel>
#include <QtTest>

#include "support/WindowTestSupport.h"

class TChildFinderProbe : public QObject {
    Q_OBJECT

private slots:
    void missingChildFailsThisTest()
    {
        QWidget window;
        auto* label = new QLabel(&window);
        label->setObjectName("Present");
        Child<QLabel>(window, "Missing").setText("written into the stand-in");
        QCOMPARE(&Child<QLabel>(window, "Present"), label);
    }

    void laterTestsStillRun() { QVERIFY(true); }
};

QTEST_MAIN(TChildFinderProbe)
#include "ChildFinderProbe.moc"
