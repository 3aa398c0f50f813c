/*
 * Builds the entries of a monitor window's pop-up menu and opens that menu over the client area.
 * Items belong to the window and are only listed in the menu, so they work by shortcut while the
 * menu is closed.
 */
#include "MonitorPopup.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMdiSubWindow>

QAction* NewPopupItem(QWidget& window, QMenu& menu, const char* name, const QString& caption, const QString& hint,
                      const QKeySequence& shortcut)
{
    auto* item = new QAction(caption, &window);
    item->setObjectName(QString::fromLatin1(name));
    item->setToolTip(hint);
    item->setStatusTip(hint);
    item->setShortcut(shortcut);
    // Limited to the window and its children, so two open monitors can use the same key without a
    // clash.
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window.addAction(item);
    menu.addAction(item);
    return item;
}

QAction* AddInformationMenu(QMenu& menu, const char* name, const QString& caption, const QString& hint)
{
    QMenu* infoMenu = menu.addMenu(caption);
    QAction* infoItem = infoMenu->menuAction();
    infoItem->setObjectName(QString::fromLatin1(name));
    infoItem->setToolTip(hint);
    infoItem->setStatusTip(hint);
    QAction* programItem = infoMenu->addAction(QString());
    programItem->setObjectName(QStringLiteral("InfoPopupProgIDItem"));
    return programItem;
}

void EnableAgainWhenClosed(QMenu& menu, QAction& item)
{
    // The item is the connection's context, so the captured reference is not used after the item
    // is gone.
    QObject::connect(&menu, &QMenu::aboutToHide, &item, [&item] { item.setEnabled(true); });
}

bool PopupOverClient(QMdiSubWindow& window, QMenu& menu, const QContextMenuEvent& event, TPopupPlace place)
{
    if (!window.widget() || !window.widget()->geometry().contains(event.pos()))
        return false;
    QPoint at = event.globalPos();
    // With the mouse at x 500 and a menu 180 wide, the menu opens at 320 and ends at the mouse.
    if (place == TPopupPlace::LeftOfMouse)
        at.rx() -= menu.sizeHint().width();
    menu.popup(at);
    return true;
}
