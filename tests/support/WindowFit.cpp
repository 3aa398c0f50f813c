#include "support/WindowFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTest>
#include <QWidget>

namespace {

QString Where(const QWidget& widget)
{
    QString path = widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                                 : widget.objectName();
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        if (!up->objectName().isEmpty())
            return up->objectName() + QLatin1Char('/') + path;
    return path;
}

// The text as drawn: without the mnemonic marks.
QString Shown(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QSize TextSize(const QFontMetrics& metrics, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width, static_cast<int>(lines.size()) * metrics.height()};
}

void CheckText(const QWidget& widget, const QString& text, const QRect& room, QStringList& problems)
{
    if (text.isEmpty())
        return;
    const QSize needed = TextSize(widget.fontMetrics(), text);
    if (needed.width() > room.width() || needed.height() > room.height())
        problems << QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                        .arg(Where(widget), text)
                        .arg(needed.width())
                        .arg(needed.height())
                        .arg(room.width())
                        .arg(room.height());
}

QRect LabelRoom(const QLabel& label)
{
    QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    // Panels laid on the label, as in the status bar, take their part of it.
    for (const QWidget* child : label.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&label) && child->x() > room.left())
            room.setRight(std::min(room.right(), child->x() - 1));
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment align = label.alignment();
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
    }
    return room;
}

void CheckLabel(const QLabel& label, QStringList& problems)
{
    if (label.wordWrap() || !label.pixmap().isNull())
        return;
    // A rich text is measured by its plain words.
    const QString text = Qt::mightBeRichText(label.text()) && label.textFormat() != Qt::PlainText
                             ? QTextDocumentFragment::fromHtml(label.text()).toPlainText()
                             : label.text();
    CheckText(label, Shown(text), LabelRoom(label), problems);
}

void CheckButton(const QAbstractButton& button, QStringList& problems)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(&button))
        return;
    CheckText(button, Shown(button.text()), button.style()->subElementRect(contents, &option, &button), problems);
}

QStyleOptionGroupBox GroupOption(const QGroupBox& box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    return option;
}

void CheckGroupTitle(const QGroupBox& box, QStringList& problems)
{
    const QStyleOptionGroupBox option = GroupOption(box);
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    if (!box.rect().contains(label))
        problems << QStringLiteral("%1: title \"%2\" runs out of its box").arg(Where(box), box.title());
}

// Where a child may lie: a group box keeps its title and frame line free.
QRect ChildRoom(const QWidget& parent)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(&parent)) {
        const QStyleOptionGroupBox option = GroupOption(*box);
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box);
    }
    return parent.rect();
}

bool Scrolled(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

void CheckPlace(const QWidget& widget, QStringList& problems)
{
    const QWidget* parent = widget.parentWidget();
    if (!parent || widget.isWindow() || Scrolled(widget) || qobject_cast<const QTabBar*>(parent))
        return;
    if (!ChildRoom(*parent).contains(widget.geometry()))
        problems << QStringLiteral("%1: lies outside its parent (%2 in %3x%4)")
                        .arg(Where(widget))
                        .arg(QStringLiteral("%1,%2 %3x%4")
                                 .arg(widget.x())
                                 .arg(widget.y())
                                 .arg(widget.width())
                                 .arg(widget.height()))
                        .arg(ChildRoom(*parent).width())
                        .arg(ChildRoom(*parent).height());
}

void CheckTabs(const QTabBar& bar, QStringList& problems)
{
    if (bar.sizeHint().width() > bar.width())
        problems << QStringLiteral("%1: tabs need %2 pixels, have %3")
                        .arg(Where(bar))
                        .arg(bar.sizeHint().width())
                        .arg(bar.width());
}

void CheckWidget(const QWidget& widget, QStringList& problems)
{
    CheckPlace(widget, problems);
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        CheckLabel(*label, problems);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        CheckButton(*button, problems);
    else if (const auto* box = qobject_cast<const QGroupBox*>(&widget))
        CheckGroupTitle(*box, problems);
    else if (const auto* bar = qobject_cast<const QTabBar*>(&widget))
        CheckTabs(*bar, problems);
}

} // namespace

QStringList FitProblems(const QWidget& window)
{
    QStringList problems;
    if (window.isWindow() && window.screen()) {
        const QRect room = window.screen()->availableGeometry();
        if (!room.contains(window.frameGeometry()))
            problems << QStringLiteral("%1: its frame %2,%3 %4x%5 lies beyond the screen's %6x%7")
                            .arg(Where(window))
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(room.width())
                            .arg(room.height());
    }
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Menus are laid out by the toolkit around their texts.
        if (!widget->isVisibleTo(&window) || widget->isWindow() || qobject_cast<const QMenuBar*>(widget))
            continue;
        CheckWidget(*widget, problems);
    }
    return problems;
}

void SaveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VELMO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Lets the window system draw the frame and the toolkit paint the contents.
    QTest::qWait(300);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QWidget& top = *window.window();
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-frame"), QStringLiteral("-window"),
                                                     QString::number(top.winId()), file});
        return;
    }
    window.grab().save(file);
}
