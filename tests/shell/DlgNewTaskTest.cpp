/*
 * Tests the dialog that asks for a task number and a monitor type: its look and scaling, the
 * typing rules of the number field, and what accepting, refusing and cancelling leave behind.
 * TShownDialog wraps the dialog with a validator whose answer the test sets and whose questions it
 * records, and it sends keys to whatever widget has the focus. The last chosen type passes from
 * one dialog to the next through the global LastNewMonitorType, which the tests set beforehand and
 * check afterwards.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <cstdint>
#include <vector>

#include "common/ProgramState.h"
#include "shell/DlgNewTask.h"
#include "shell/Scaling.h"
#include "support/WindowTestSupport.h"

namespace {

// Copy of a message box's contents, kept because the box is closed by the time a test compares
// them. Seen stays false if none came up.
struct TMessageBoxSeen {
    bool Seen = false;
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
};

// The dialog shown and active, with a validator that records the tasks it was asked about.
class TShownDialog {
public:
    // The validator reads TaskIsFree when it is called and not when the dialog is built, so a test
    // can change the answer while the dialog is open.
    TShownDialog() : Dialog([this](std::int16_t task) {
        Asked.push_back(task);
        return TaskIsFree;
    })
    {
        Dialog.show();
    }

    [[nodiscard]] bool Active() { return QTest::qWaitForWindowActive(&Dialog); }
    [[nodiscard]] QLineEdit* Field() const { return &Child<QLineEdit>(Dialog, "EdtTaskNum"); }
    [[nodiscard]] QPushButton* Button(const char* name) const { return &Child<QPushButton>(Dialog, name); }
    [[nodiscard]] QList<QRadioButton*> TypeItems() const
    {
        // Children come in the order they were added, so positions 0, 1 and 2 match the type
        // numbers that MonitorType returns.
        return Child<QGroupBox>(Dialog, "grpTaskType").findChildren<QRadioButton*>();
    }

    // Keys go where the user's keys go: to the widget that has the focus.
    static void Type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Answers the next message box with Enter, noting what it showed.
    void AnswerNextMessageBox()
    {
        // Must be called before the action that opens the box. The timer fires inside the box's
        // own event loop, while the code that opened it is still waiting.
        QTimer::singleShot(0, &Dialog, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Noted before the key is sent, since Enter closes the box.
            Box = {true, box->windowTitle(), box->text(), box->icon()};
            QTest::keyClick(box, Qt::Key_Return);
        });
    }

    bool TaskIsFree = true;
    std::vector<std::int16_t> Asked;
    TMessageBoxSeen Box;
    // Declared last, so that the members its validator uses are built before it and destroyed
    // after it.
    TDlgNewTask Dialog;
};

} // namespace

class DlgNewTaskTest : public QObject {
    Q_OBJECT

private slots:
    // Tests write to LastNewMonitorType and ScreenPixelsPerInch, which outlive a test;
    // cancelChangesNothing counts on starting with type 0.
    void init() { ResetProgramState(); }

    void opensWaitingForATaskNumber()
    {
        TShownDialog f;
        QVERIFY(f.Active());
        QCOMPARE(f.Dialog.windowTitle(), "New Task Monitor");
        QVERIFY(f.Dialog.font().bold());
        const Qt::WindowFlags flags = f.Dialog.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags
                  & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));

        QCOMPARE(QApplication::focusWidget(), f.Field());
        QCOMPARE(f.Field()->text(), "(none)");
        // The placeholder is wholly selected, so the first key typed replaces it.
        QCOMPARE(f.Field()->selectedText(), "(none)");
        QVERIFY(!f.Button("OKButton")->isEnabled());
        QVERIFY(f.Button("OKButton")->isDefault());
        QVERIFY(f.Button("CancelButton")->isEnabled());
        // The value -1 stands for no valid number, and OK stays disabled as long as it applies.
        QCOMPARE(f.Dialog.TaskNum(), -1);

        QCOMPARE(Child<QLabel>(f.Dialog, "LblTaskNum").buddy(), f.Field());
        auto* hint = &Child<QLabel>(f.Dialog, "LblTaskHint");
        QCOMPARE(hint->text(), "Please specify a task number (0-255) to monitor.");
        QCOMPARE(hint->parent()->objectName(), "Panel1");
        QVERIFY(!hint->font().bold());
        auto* types = &Child<QGroupBox>(f.Dialog, "grpTaskType");
        QCOMPARE(types->title(), "Monitor &type");
        QCOMPARE(types->toolTip(), "The type of monitor you want to create");
        QCOMPARE(types->statusTip(), types->toolTip());
        const QList<QRadioButton*> items = f.TypeItems();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), "&Standard");
        QCOMPARE(items[1]->text(), "Sim&ple (large message window)");
        QCOMPARE(items[2]->text(), "Traffic &light");
    }

    void scalesToTheScreen_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("okPlace");
        QTest::newRow("96") << 96 << QSize(367, 192) << QRect(272, 8, 89, 25);
        QTest::newRow("120") << 120 << QSize(458, 240) << QRect(340, 10, 111, 31);
        // Sizes grow by 120/96 and lose their fraction: 367 * 1.25 = 458.75 becomes 458, and the
        // button's width 89 * 1.25 = 111.25 becomes 111.
        QTest::newRow("144") << 144 << QSize(550, 288) << QRect(408, 12, 133, 37);
    }

    void scalesToTheScreen()
    {
        QFETCH(int, ppi);
        QFETCH(QSize, client);
        QFETCH(QRect, okPlace);
        // Set before the dialog is built, because the layout is scaled then.
        ScreenPixelsPerInch = static_cast<std::int16_t>(ppi);
        TShownDialog f;
        QCOMPARE(f.Dialog.size(), client);
        QCOMPARE(f.Dialog.minimumSize(), client);
        // Equal minimum and maximum sizes keep the user from resizing the dialog.
        QCOMPARE(f.Dialog.maximumSize(), client);
        QCOMPARE(f.Button("OKButton")->geometry(), okPlace);
    }

    void preselectsTheLastType_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("checked");
        QTest::newRow("Standard") << 0 << 0;
        QTest::newRow("Simple") << 1 << 1;
        QTest::newRow("Traffic light") << 2 << 2;
        // The dialog has buttons for 0 to 2; a last type outside that range falls back to
        // Standard.
        QTest::newRow("history type") << 3 << 0;
        QTest::newRow("negative") << -1 << 0;
    }

    void preselectsTheLastType()
    {
        QFETCH(int, last);
        QFETCH(int, checked);
        LastNewMonitorType = static_cast<std::int16_t>(last);
        TShownDialog f;
        const QList<QRadioButton*> items = f.TypeItems();
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]->isChecked(), i == checked);
    }

    void typedKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whollySelected");
        QTest::addColumn<int>("taskNum");
        QTest::newRow("highest task") << "255" << "255" << false << 255;
        QTest::newRow("lowest task") << "0" << "0" << false << 0;
        QTest::newRow("leading zeros") << "007" << "007" << false << 7;
        // The field takes three characters, so the fourth key is dropped and the valid 255 stays.
        QTest::newRow("fourth character refused") << "2551" << "255" << false << 255;
        // Three digits fit, but 259 is above 255, so the whole entry gives way to the selected
        // placeholder.
        QTest::newRow("too high") << "259" << "(none)" << true << -1;
        // Goes on from the row above: 259 has turned into the selected "(none)", which the 7 then
        // replaces.
        QTest::newRow("next key replaces (none)") << "2597" << "7" << false << 7;
        QTest::newRow("letter") << "x" << "(none)" << true << -1;
        QTest::newRow("minus sign") << "-" << "(none)" << true << -1;
        // Deleting the last digit brings the placeholder back, so the field does not stay empty.
        QTest::newRow("last digit deleted") << "5\b" << "(none)" << true << -1;
        QTest::newRow("one of two digits deleted") << "25\b" << "2" << false << 2;
    }

    void typedKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(bool, whollySelected);
        QFETCH(int, taskNum);
        TShownDialog f;
        QVERIFY(f.Active());
        f.Type(keys);
        QCOMPARE(f.Field()->text(), text);
        QCOMPARE(f.Field()->selectedText(), whollySelected ? text : QString());
        QCOMPARE(f.Dialog.TaskNum(), taskNum);
        QCOMPARE(f.Button("OKButton")->isEnabled(), taskNum >= 0);
    }

    void numberLabelLeadsBackToTheField()
    {
        TShownDialog f;
        QVERIFY(f.Active());
        f.Type("12");
        f.Press(Qt::Key_Tab);
        // Makes sure that Tab has left the field; otherwise the shortcut below would prove
        // nothing.
        QVERIFY(QApplication::focusWidget() != f.Field());
        f.Press(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f.Field());
    }

    void acceptsAFreeTaskWithTheChosenType_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("mnemonic");
        QTest::addColumn<int>("type");
        // A mnemonic of 0 means that no type key is pressed, so the preselected type must be the
        // one accepted.
        QTest::newRow("preselection kept") << 1 << 0 << 1;
        QTest::newRow("Standard chosen") << 2 << int(Qt::Key_S) << 0;
        QTest::newRow("Simple chosen") << 0 << int(Qt::Key_P) << 1;
        QTest::newRow("Traffic light chosen") << 0 << int(Qt::Key_L) << 2;
    }

    void acceptsAFreeTaskWithTheChosenType()
    {
        QFETCH(int, last);
        QFETCH(int, mnemonic);
        QFETCH(int, type);
        LastNewMonitorType = static_cast<std::int16_t>(last);
        TShownDialog f;
        QVERIFY(f.Active());
        f.Type("42");
        if (mnemonic) {
            f.Press(Qt::Key(mnemonic), Qt::AltModifier);
            // Qt answers a button's shortcut with an animated click, so the check mark may come a
            // little later.
            QTRY_VERIFY(f.TypeItems()[type]->isChecked());
        }
        f.Press(Qt::Key_Return);
        QCOMPARE(f.Dialog.result(), QDialog::Accepted);
        QVERIFY(!f.Dialog.isVisible());
        // The validator must be asked exactly once, and about the number that was typed.
        QCOMPARE(f.Asked, std::vector<std::int16_t>{42});
        QCOMPARE(f.Dialog.TaskNum(), 42);
        QCOMPARE(f.Dialog.MonitorType(), type);
        QCOMPARE(LastNewMonitorType, type);
    }

    void refusesAWatchedTaskAndStaysOpen()
    {
        LastNewMonitorType = 1;
        TShownDialog f;
        QVERIFY(f.Active());
        f.TaskIsFree = false;
        f.Type("17");
        f.Press(Qt::Key_L, Qt::AltModifier);
        // Picks another type than the remembered 1, so the checks below can tell the choice on
        // screen from the stored one.
        QTRY_VERIFY(f.TypeItems()[2]->isChecked());
        f.AnswerNextMessageBox();
        QTest::mouseClick(f.Button("OKButton"), Qt::LeftButton);

        QVERIFY(f.Box.Seen);
        QCOMPARE(f.Box.Title, "Error");
        QCOMPARE(f.Box.Text, "The specified task is already being monitored!");
        QCOMPARE(f.Box.Icon, QMessageBox::Critical);
        QCOMPARE(f.Asked, std::vector<std::int16_t>{17});
        QVERIFY(f.Dialog.isVisible());
        // Rejected is also the result of a dialog that has not been finished, which together with
        // its being visible shows that it is still open.
        QCOMPARE(f.Dialog.result(), QDialog::Rejected);
        // A refused choice must not be remembered; the type is stored on acceptance.
        QCOMPARE(LastNewMonitorType, 1);
        QCOMPARE(f.Dialog.TaskNum(), -1);
        QCOMPARE(f.Field()->text(), "(none)");
        QCOMPARE(f.Field()->selectedText(), "(none)");
        QVERIFY(!f.Button("OKButton")->isEnabled());
        // Asks the dialog for its own focus widget, as the application may have none until the
        // window is active again.
        QCOMPARE(f.Dialog.focusWidget(), f.Field());

        // The window system gives the activation back once the message box is gone.
        f.Dialog.activateWindow();
        QVERIFY(f.Active());
        QCOMPARE(QApplication::focusWidget(), f.Field());
        QCOMPARE(f.Field()->selectedText(), "(none)");
        f.TaskIsFree = true;
        f.Type("18");
        f.Press(Qt::Key_Return);
        QCOMPARE(f.Dialog.result(), QDialog::Accepted);
        QCOMPARE(f.Dialog.TaskNum(), 18);
        // The type chosen before the refusal is still in force: only the number was reset.
        QCOMPARE(f.Dialog.MonitorType(), 2);
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape key") << true;
    }

    void cancelChangesNothing()
    {
        QFETCH(bool, escape);
        TShownDialog f;
        QVERIFY(f.Active());
        f.Type("42");
        f.Press(Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY(f.TypeItems()[2]->isChecked());
        if (escape)
            f.Press(Qt::Key_Escape);
        else
            QTest::mouseClick(f.Button("CancelButton"), Qt::LeftButton);
        QVERIFY(!f.Dialog.isVisible());
        QCOMPARE(f.Dialog.result(), QDialog::Rejected);
        // Cancelling must not trouble the validator, even with a valid number in the field.
        QVERIFY(f.Asked.empty());
        QCOMPARE(LastNewMonitorType, 0);
    }
};

QTEST_MAIN(DlgNewTaskTest)
#include "DlgNewTaskTest.moc"
