/*
 * Shows a summary as icon colour and tool tip, and turns clicks into commands. ShowSummary gets
 * both from TrayColour and TrayToolTip and leaves alone whichever has not changed. Showing the
 * window is done here, while a new monitor and the exit go out as signals for the owner to carry
 * out.
 */
#include "TrayIcon.h"

#include <QAction>
#include <QWidget>

#include "monitors/MonitorWindow.h"
#include "shell/SingleInstance.h"

namespace {

QIcon ColourIcon(TTrayColour colour)
{
    // Loaded at the first call, not at program start, and then kept.
    static const QIcon waiting(":/icons/waiting.svg");
    switch (colour) {
    case TTrayColour::Yellow:
        return waiting;
    case TTrayColour::Red:
        return ErrIconBig();
    case TTrayColour::Green:
        break;
    }
    return GoIconBig();
}

} // namespace

TTrayIcon::TTrayIcon(QWidget& window, QObject* parent) : QSystemTrayIcon(parent), Window(window)
{
    BuildMenu();
    setContextMenu(&Menu);
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger)
            ShowWindow();
    });
    // A default summary gives the green icon and the bare title, so the icon is complete before
    // the first real summary.
    ShowSummary({});
}

void TTrayIcon::BuildMenu()
{
    QAction* show = Menu.addAction("Show");
    show->setObjectName("TrayShowItem");
    connect(show, &QAction::triggered, this, &TTrayIcon::ShowWindow);
    QAction* newMonitor = Menu.addAction("New task monitor...");
    newMonitor->setObjectName("TrayNewItem");
    connect(newMonitor, &QAction::triggered, this, &TTrayIcon::NewMonitorRequested);
    Menu.addSeparator();
    QAction* exit = Menu.addAction("Exit");
    exit->setObjectName("TrayExitItem");
    connect(exit, &QAction::triggered, this, &TTrayIcon::ExitRequested);
}

void TTrayIcon::ShowSummary(const TTraySummary& summary)
{
    SetColour(TrayColour(summary));
    const QString tip = QString::fromStdString(TrayToolTip(summary));
    if (toolTip() != tip)
        setToolTip(tip);
}

void TTrayIcon::SetColour(TTrayColour colour)
{
    // FColour starts as Green, so without the null test a first green summary would never set an
    // icon.
    if (colour == FColour && !icon().isNull())
        return;
    FColour = colour;
    setIcon(ColourIcon(colour));
}

// A window hidden to the tray comes back as well as one behind others.
void TTrayIcon::ShowWindow()
{
    // BringToFront undoes minimizing but does not show a hidden window, so show comes first.
    Window.show();
    BringToFront(Window);
}
