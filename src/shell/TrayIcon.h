#pragma once

#include <QMenu>
#include <QSystemTrayIcon>

#include "shell/TraySummary.h"

class QAction;
class QWidget;

// The program's icon in the desktop's tray: its colour and tool tip sum up the
// installation; a click brings the main window forward, also from hidden; its menu offers
// "Show", "New task monitor..." and "Exit".
class TTrayIcon : public QSystemTrayIcon {
    Q_OBJECT

public:
    explicit TTrayIcon(QWidget& window, QObject* parent = nullptr);

    void ShowSummary(const TTraySummary& summary);
    [[nodiscard]] TTrayColour Colour() const { return FColour; }

signals:
    void NewMonitorRequested();
    void ExitRequested();

private:
    void BuildMenu();
    void ShowWindow();
    void SetColour(TTrayColour colour);

    QWidget& Window;
    QMenu Menu;
    TTrayColour FColour = TTrayColour::Green;
};
