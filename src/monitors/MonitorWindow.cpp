/*
 * Supplies the parts monitor windows are assembled from: frame flags, fonts, hints, pop-up items,
 * icons and the text clean-up for labels. A window builds its menu with NewPopupItem and
 * AddInformationMenu, then opens it from its context menu event through PopupOverClient.
 * KeepSelectionOnRightClick works alongside: it holds the right button back from the list, so the
 * menu's commands still find the user's selection. Apart from the cached icons, no state is kept
 * between calls.
 */
#include "MonitorWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>

namespace {

// Swallows the right button's presses, releases and drags; the context menu event that
// the window system sends with the press still reaches the window.
class TRightButtonFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        // A move reports no single button, so the held buttons are compared. Only the right button
        // alone is swallowed; a drag with the left button also down passes.
        case QEvent::MouseMove:
            return static_cast<QMouseEvent*>(event)->buttons() == Qt::RightButton;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// A template because QWidget and QAction both have these setters but share no base class that
// declares them. "Copy|Copy the lines" has its bar at 4: the tool tip is "Copy" and the status
// text starts at 5.
template <typename Target>
void ApplyHint(Target& target, const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    target.setToolTip(bar < 0 ? hint : hint.left(bar));
    target.setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace

Qt::WindowFlags MonitorWindowFlags(Qt::WindowFlags buttons)
{
    // CustomizeWindowHint turns off the default title-bar buttons, so just the ones named here and
    // in `buttons` appear.
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | buttons;
}

void SetDesignFont(QWidget& widget, bool bold)
{
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
}

void SetHint(QWidget& control, const QString& hint)
{
    ApplyHint(control, hint);
}

void SetHint(QAction& command, const QString& hint)
{
    ApplyHint(command, hint);
}

QAction* NewPopupItem(QWidget& window, QMenu& menu, const char* name, const QString& caption, const QString& hint,
                      const QKeySequence& shortcut)
{
    auto* item = new QAction(caption, &window);
    item->setObjectName(QString::fromLatin1(name));
    SetHint(*item, hint);
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut's context is the widget the action is added to; without this line it would
    // depend on the menu alone.
    window.addAction(item);
    menu.addAction(item);
    return item;
}

QAction* AddInformationMenu(QMenu& menu, const char* name, const QString& caption, const QString& hint)
{
    QMenu* infoMenu = menu.addMenu(caption);
    QAction* infoItem = infoMenu->menuAction();
    infoItem->setObjectName(QString::fromLatin1(name));
    SetHint(*infoItem, hint);
    // Created without a text; the window fills in the program name later.
    QAction* programItem = infoMenu->addAction(QString());
    programItem->setObjectName(QStringLiteral("InfoPopupProgIDItem"));
    return programItem;
}

void EnableAgainWhenClosed(QMenu& menu, QAction& item)
{
    QObject::connect(&menu, &QMenu::aboutToHide, &item, [&item] { item.setEnabled(true); });
}

QString ShownText(const std::string& text)
{
    QString shown = QString::fromStdString(text);
    // Replaced one for one, so the length stays the same: a line feed gives one blank, a CR LF
    // pair two.
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return shown;
}

void ShowProgramName(QAction& item, const std::string& name)
{
    // Menus read a single ampersand as a mnemonic mark, so "R&D" is passed as "R&&D" to show as
    // written.
    item.setText(ShownText(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void KeepSelectionOnRightClick(QAbstractItemView& view)
{
    // Mouse events of an item view arrive at its viewport, not at the view itself. The view is the
    // filter's parent and deletes it.
    view.viewport()->installEventFilter(new TRightButtonFilter(&view));
}

bool PopupOverClient(QMdiSubWindow& window, QMenu& menu, const QContextMenuEvent& event, TPopupPlace place)
{
    // The click and the inner widget's geometry are both in the sub-window's coordinates, so they
    // compare directly.
    if (!window.widget() || !window.widget()->geometry().contains(event.pos()))
        return false;
    QPoint at = event.globalPos();
    if (place == TPopupPlace::LeftOfMouse)
        at.rx() -= menu.sizeHint().width();
    menu.popup(at);
    return true;
}

QIcon GoIconBig()
{
    static const QIcon icon(":/icons/go.svg");
    return icon;
}

QIcon StopIconBig()
{
    static const QIcon icon(":/icons/stop.svg");
    return icon;
}

QIcon ErrIconBig()
{
    static const QIcon icon(":/icons/error.svg");
    return icon;
}

QIcon StaleIconBig()
{
    static const QIcon icon(":/icons/stale.svg");
    return icon;
}
