// The main window's pop-up menu: the title bar, tool bar, status bar and menu switches.
#include "MainForm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include "shell/ProgramSettings.h"

void TMainForm::contextMenuEvent(QContextMenuEvent* event)
{
    // Opens to the left of the mouse.
    MainPopup->popup(event->globalPos() - QPoint(MainPopup->sizeHint().width(), 0));
}

void TMainForm::MainPopupPopup()
{
    PopupHideBorderItem->setChecked(ProgramSettings.HideBorder);
    PopupHideTBItem->setChecked(ProgramSettings.HideToolbar);
    PopupHideSBItem->setChecked(ProgramSettings.HideStatusbar);
    PopupHideMItem->setChecked(ProgramSettings.HideMenu);
}

void TMainForm::SetTitleBar(bool show)
{
    if (windowFlags().testFlag(Qt::FramelessWindowHint) != show)
        return;
    // A new frame would be put where the old frame was; the client area stays put instead.
    const QRect client = geometry();
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, !show);
    setGeometry(client);
    if (visible)
        this->show();
}

bool TMainForm::RemoveMenu()
{
    // A menu bar that the desktop shows outside the window cannot be taken away.
    if (menuBar()->isNativeMenuBar())
        return false;
    menuBar()->hide();
    return true;
}

void TMainForm::AttachMenu()
{
    menuBar()->show();
}

void TMainForm::PopupHideBorderItemClick()
{
    ProgramSettings.HideBorder = !ProgramSettings.HideBorder;
    SetTitleBar(!ProgramSettings.HideBorder);
    PopupHideBorderItem->setChecked(ProgramSettings.HideBorder);
}

void TMainForm::PopupHideTBItemClick()
{
    ProgramSettings.HideToolbar = !ProgramSettings.HideToolbar;
    SpeedBar->setVisible(!ProgramSettings.HideToolbar);
    PopupHideTBItem->setChecked(ProgramSettings.HideToolbar);
}

void TMainForm::PopupHideSBItemClick()
{
    ProgramSettings.HideStatusbar = !ProgramSettings.HideStatusbar;
    Panel1->setVisible(!ProgramSettings.HideStatusbar);
    PopupHideSBItem->setChecked(ProgramSettings.HideStatusbar);
    // The client area changed height: lay it out now so the icons go to its new bottom.
    centralWidget()->layout()->activate();
    WindowArrange();
}

void TMainForm::PopupHideMItemClick()
{
    ProgramSettings.HideMenu = !ProgramSettings.HideMenu;
    if (ProgramSettings.HideMenu)
        ProgramSettings.HideMenu = RemoveMenu();
    else
        AttachMenu();
    PopupHideMItem->setChecked(ProgramSettings.HideMenu);
}
