#pragma once

// What every monitor window builds the same way: its frame, its font, its hints, its
// pop-up menu and its icons.
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <string>

class QAbstractItemView;
class QAction;
class QContextMenuEvent;
class QMdiSubWindow;
class QWidget;

// A sub-window with a title bar, a system menu and a close button, plus `buttons` (the
// minimize and maximize buttons the window has).
[[nodiscard]] Qt::WindowFlags MonitorWindowFlags(Qt::WindowFlags buttons = {});

// The desktop's font in place of the designed 8-point one: the design unit widens the fixed
// layouts by as much as the desktop's font is wider (see Scaled).
void SetDesignFont(QWidget& widget, bool bold);

// A hint "tooltip|status text": the part before the first bar is the tool tip, the part
// after it the status-bar text; a hint without a bar serves for both.
void SetHint(QWidget& control, const QString& hint);
void SetHint(QAction& command, const QString& hint);

// The pop-up menu of a monitor window; opening it runs `onPopup`, which brings the items'
// check marks and captions up to date.
template <typename Window>
QMenu* NewPopup(Window& window, const char* name, void (Window::*onPopup)())
{
    auto* menu = new QMenu(&window);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setToolTipsVisible(true);
    QObject::connect(menu, &QMenu::aboutToShow, &window, onPopup);
    return menu;
}

// A pop-up item that is also an action of the window, so that its shortcut works wherever
// the focus is inside the window, and only there.
QAction* NewPopupItem(QWidget& window, QMenu& menu, const char* name, const QString& caption, const QString& hint,
                      const QKeySequence& shortcut);

template <typename Window>
QAction* AddPopupItem(Window& window, QMenu& menu, const char* name, const QString& caption, const QString& hint,
                      const QKeySequence& shortcut, void (Window::*handler)())
{
    QAction* item = NewPopupItem(window, menu, name, caption, hint, shortcut);
    QObject::connect(item, &QAction::triggered, &window, handler);
    return item;
}

// The sub-menu whose single item InfoPopupProgIDItem names the program the task runs;
// returns that item.
QAction* AddInformationMenu(QMenu& menu, const char* name, const QString& caption, const QString& hint = {});

// A grey item of the open menu must work again by its shortcut once the menu is closed:
// the command itself checks whether there is anything to do.
void EnableAgainWhenClosed(QMenu& menu, QAction& item);

// A text from the mailer's files or the peer as a label, list or caption shows it: a
// control character (a line feed inside a system's name, say) as a blank, so one text
// stays on its line.
[[nodiscard]] QString ShownText(const std::string& text);

// The Information item names the program as it is, an ampersand included.
void ShowProgramName(QAction& item, const std::string& name);

// A right click on the list or grid opens the window's pop-up menu and leaves the selection
// as it is, so Copy takes the lines the user chose.
void KeepSelectionOnRightClick(QAbstractItemView& view);

enum class TPopupPlace { AtMouse, LeftOfMouse };

// Opens the pop-up for a right click on the window's client area; false for a click
// elsewhere, such as on the title bar, which has its own menu.
bool PopupOverClient(QMdiSubWindow& window, QMenu& menu, const QContextMenuEvent& event, TPopupPlace place);

// The window icons every monitor shares.
QIcon GoIconBig();   // monitoring on
QIcon StopIconBig(); // monitoring off
QIcon ErrIconBig();  // stopped by an error
QIcon StaleIconBig(); // no answer from the disk for a while: what shows is old
