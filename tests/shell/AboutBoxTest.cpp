/*
 * Checks the about box as the user meets it: its layout at several screen resolutions, its texts
 * and window buttons, its place on the screen and the ways to close it. Child fetches the inner
 * widgets by object name, so those names are part of what the tests rely on. The picture keeps its
 * pixel size at each resolution, while the panels below it and the button grow with
 * ScreenPixelsPerInch.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "common/ProgramState.h"
#include "shell/AboutBox.h"
#include "shell/Scaling.h"
#include "support/WindowTestSupport.h"

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row.
    void init() { ResetProgramState(); }

    void keepsThePictureAndScalesThePanels_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("extraInfoHeight");
        QTest::addColumn<QRect>("okPlace");
        // The panels take 68 pixels at 96 ppi and scale from there: 68 * 120 / 96 = 85 and 68 *
        // 144 / 96 = 102. Fractions are dropped, so the 25 pixel panel becomes 31 (from 31.25) and
        // 37 (from 37.5).
        QTest::newRow("96") << 96 << 244 + 68 << 25 << QRect(128, 8, 89, 25);
        QTest::newRow("120") << 120 << 244 + 85 << 31 << QRect(117, 10, 111, 31);
        QTest::newRow("144") << 144 << 244 + 102 << 37 << QRect(106, 12, 133, 37);
    }

    void keepsThePictureAndScalesThePanels()
    {
        QFETCH(int, ppi);
        QFETCH(int, height);
        QFETCH(int, extraInfoHeight);
        QFETCH(QRect, okPlace);
        ScreenPixelsPerInch = static_cast<std::int16_t>(ppi);
        TAboutBox box;
        box.show();
        QCOMPARE(box.size(), QSize(348, height));
        // Equal minimum and maximum sizes mean that the user cannot resize the box.
        QCOMPARE(box.minimumSize(), box.maximumSize());

        auto* picture = &Child<QLabel>(box, "Image1");
        QCOMPARE(picture->geometry(), QRect(4, 0, 340, 244));
        QVERIFY(!picture->pixmap().isNull());
        // Compared in device-independent pixels, so a pixmap with a higher pixel ratio still
        // passes.
        QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(340, 244));
        QCOMPARE(Child<QLabel>(box, "PnlExtraInfo").geometry(), QRect(0, 244, 348, extraInfoHeight));
        auto* buttonPanel = &Child<QWidget>(box, "PnlUseless");
        QCOMPARE(buttonPanel->geometry(), QRect(0, 244 + extraInfoHeight, 348, height - 244 - extraInfoHeight));

        auto* ok = &Child<QPushButton>(box, "OKButton");
        QCOMPARE(ok->parentWidget(), buttonPanel);
        QCOMPARE(ok->geometry(), okPlace);
        // The picture's centre is 4 + 170 = 174 and the button's is 172.5 in each row, for example
        // 128 + 44.5, which the tolerance of 2 allows.
        const double pictureCentre = picture->geometry().left() + picture->width() / 2.0;
        QVERIFY(qAbs(ok->x() + ok->width() / 2.0 - pictureCentre) <= 2);
    }

    void showsTheVersion()
    {
        TAboutBox box;
        QCOMPARE(box.windowTitle(), "About");
        const Qt::WindowFlags flags = box.windowFlags();
        // The masked value is non-zero as soon as one of these hints is set, so the test demands
        // that they are all absent.
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                           | Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint)));
        auto* info = &Child<QLabel>(box, "PnlExtraInfo");
        QCOMPARE(info->text(), "Version 1.00 - March 20, 1998");
        QVERIFY(info->font().bold());
        auto* ok = &Child<QPushButton>(box, "OKButton");
        QCOMPARE(ok->text(), "&OK");
        QCOMPARE(ok->toolTip(), "Close window");
        QCOMPARE(ok->statusTip(), "Close window");
        QVERIFY(ok->isDefault());
    }

    void standsInTheMiddleOfTheScreen()
    {
        auto owner = std::make_unique<QWidget>();
        // The owner sits near the corner because a dialog is by default centred over its parent;
        // here that would land far from the middle of the screen.
        owner->setGeometry(10, 10, 200, 150);
        owner->show();
        // Declared after owner and so destroyed first. In the other order the owner would delete a
        // child that lives on the stack.
        TAboutBox box(owner.get());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QPoint offset = box.frameGeometry().center() - box.screen()->availableGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("off by %1,%2").arg(offset.x()).arg(offset.y())));
    }

    void closesWithOK_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("OK clicked") << true;
        QTest::newRow("Enter pressed") << false;
    }

    void closesWithOK()
    {
        QFETCH(bool, click);
        TAboutBox box;
        box.show();
        // focusWidget returns null until a window of the application is active, and the Enter row
        // needs it.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        if (click)
            QTest::mouseClick(&Child<QPushButton>(box, "OKButton"), Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!box.isVisible());
        // A dismissed dialog is hidden too; only the result tells acceptance from rejection.
        QCOMPARE(box.result(), QDialog::Accepted);
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
