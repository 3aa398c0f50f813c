/*
 * Checks the alerts page of the options dialog as a two-way view: Load puts settings into the
 * controls, and Settings builds them again from what the controls hold. The tests load values or
 * act as a user with mouse and keyboard, then compare the whole settings object. Controls are
 * found by object name. The last test makes sure the page fits its notebook at two resolutions.
 */
#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "shell/AlertsPage.h"
#include "shell/IniFile.h"
#include "shell/Scaling.h"
#include "support/TempDir.h"

namespace {

// A missing control ends the program through qFatal, so callers may use the reference without a
// check. Both the type and the object name have to match.
template <typename T>
T& Control(QWidget& page, const char* name)
{
    auto* control = page.findChild<T*>(name);
    if (!control)
        qFatal("no control %s", name);
    return *control;
}

} // namespace

class AlertsPageTest : public QObject {
    Q_OBJECT

private slots:
    // ScreenPixelsPerInch is global. Qt Test runs cleanup after a failed test as well, so a scale
    // of 144 does not leak into the next one.
    void cleanup() { ScreenPixelsPerInch = 96; }

    void startsFromTheDefaults()
    {
        TAlertsPage page;
        QVERIFY(page.Settings() == TAlertSettings{});
        QVERIFY(Control<QCheckBox>(page, "ChkTrayIcon").isChecked());
        QVERIFY(!Control<QCheckBox>(page, "ChkCloseToTray").isChecked());
        QCOMPARE(Control<QSpinBox>(page, "SpinStuckMinutes").value(), 30);
        QCOMPARE(Control<QSpinBox>(page, "SpinStuckProgramMinutes").value(), 60);
    }

    void showsAndReturnsEverySetting()
    {
        TAlertsPage page;
        // Differs from the defaults in all but NotifyErrors, so another control that Load forgot
        // would show up. CloseToTray is on while the tray icon is off, so a disabled box must
        // still report its value.
        const TAlertSettings settings{false, true, true, false, true, {0, 240}};
        page.Load(settings);
        QVERIFY(page.Settings() == settings);
        // The spin box shows a word in place of the number 0, while its value stays 0.
        QCOMPARE(Control<QSpinBox>(page, "SpinStuckMinutes").text(), QString("Off"));
        QVERIFY(!Control<QCheckBox>(page, "ChkNotifyErrors").isChecked());
        QVERIFY(Control<QCheckBox>(page, "ChkNotifyStuck").isChecked());
    }

    void userEditsReachTheSettings()
    {
        TAlertsPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(&Control<QCheckBox>(page, "ChkNotifyIndicators"), Qt::LeftButton);
        // Alt+E and the space bar together have to end with NotifyErrors switched on, the fourth
        // flag of the expected settings.
        QTest::keyClick(&page, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(&page, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), &Control<QSpinBox>(page, "SpinStuckProgramMinutes"));
        // Selecting everything first makes the typed 90 replace the old 60 instead of joining it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "90");
        QSpinBox& lineLimit = Control<QSpinBox>(page, "SpinStuckMinutes");
        lineLimit.setFocus();
        QTest::keyClick(&lineLimit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&lineLimit, Qt::Key_0);
        // Leaving the field makes the spin box take over the typed text.
        QTest::keyClick(&lineLimit, Qt::Key_Tab);

        const TAlertSettings expected{true, false, true, true, false, {0, 90}};
        QVERIFY(page.Settings() == expected);
    }

    void closeToTrayNeedsTheTrayIcon()
    {
        TAlertsPage page;
        page.Load({true, true, false, false, false, {30, 60}});
        QCheckBox& closeToTray = Control<QCheckBox>(page, "ChkCloseToTray");
        QVERIFY(closeToTray.isEnabled());
        // Turning the icon off only disables the dependent box; its check mark is left alone.
        Control<QCheckBox>(page, "ChkTrayIcon").setChecked(false);
        QVERIFY(!closeToTray.isEnabled());
        // The choice waits for the icon to come back.
        QVERIFY(page.Settings().CloseToTray);
        // The icon is already off here, so its check box does not change during this Load, and the
        // dependent box still has to end up disabled.
        page.Load({false, false, false, false, false, {30, 60}});
        QVERIFY(!closeToTray.isEnabled());
        Control<QCheckBox>(page, "ChkTrayIcon").setChecked(true);
        QVERIFY(closeToTray.isEnabled());
    }

    void everyLimitTheFileCanHoldSurvivesTheRoundTrip()
    {
        TTempDir dir;
        const std::string file = dir.Folder() + "TBVELMO.INI";
        // 32767 is the largest 16-bit limit. A spin box clamps to its range, so a smaller maximum
        // on the page would alter the user's file on the next save.
        WriteText(file, "[Alerts]\nStuckMinutes=32767\nStuckProgramMinutes=-5\n");
        TAlertsPage page;
        page.Load(ReadAlertSettings(TIniFile(file)));
        QCOMPARE(page.Settings().Stuck.Minutes, std::int16_t{32767});
        // A negative limit means off, as 0 does.
        QCOMPARE(page.Settings().Stuck.ProgramMinutes, std::int16_t{0});
    }

    void fitsTheNotebookOfTheDialog_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::newRow("96") << 96;
        QTest::newRow("144") << 144;
    }

    void fitsTheNotebookOfTheDialog()
    {
        QFETCH(int, ppi);
        ScreenPixelsPerInch = static_cast<std::int16_t>(ppi);
        QTabWidget notebook;
        // The size is 353 by 250 at 96 ppi and grows by half at 144, as the page's contents must.
        notebook.resize(ScaledSize(353, 250));
        // addTab hands the page to the notebook, which deletes it.
        auto* page = new TAlertsPage;
        notebook.addTab(page, "Alerts");
        notebook.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notebook));
        // A layout that needs more height than the tab offers would squeeze or cut off its
        // controls.
        QVERIFY2(page->minimumSizeHint().height() <= page->height(),
                 qPrintable(QString("needs %1, has %2").arg(page->minimumSizeHint().height()).arg(page->height())));
        // Nested controls have positions relative to their own parent, so each is mapped to the
        // page before the comparison.
        for (QWidget* control : page->findChildren<QWidget*>())
            QVERIFY2(page->rect().contains(QRect(control->mapTo(page, QPoint(0, 0)), control->size())),
                     qPrintable(control->objectName()));
    }
};

QTEST_MAIN(AlertsPageTest)
#include "AlertsPageTest.moc"
