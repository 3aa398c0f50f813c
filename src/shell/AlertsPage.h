#pragma once

#include <QWidget>

#include "shell/AlertSettings.h"

class QCheckBox;
class QBoxLayout;
class QSpinBox;

// The "Alerts" page of the Properties dialog: the tray icon, the desktop notifications and
// the watchdog's limits. Each control is named after the [Alerts] key it edits.
class TAlertsPage : public QWidget {
    Q_OBJECT

public:
    explicit TAlertsPage(QWidget* parent = nullptr);

    void Load(const TAlertSettings& settings);
    [[nodiscard]] TAlertSettings Settings() const;

private:
    void BuildNotifications(QBoxLayout& items);
    void BuildWatchdog(QBoxLayout& row);
    QSpinBox* AddLimit(QBoxLayout& row, const char* name, const char* caption, const char* hint);

    QCheckBox* ChkTrayIcon = nullptr;
    QCheckBox* ChkCloseToTray = nullptr;
    QCheckBox* ChkNotifyIndicators = nullptr;
    QCheckBox* ChkNotifyErrors = nullptr;
    QCheckBox* ChkNotifyStuck = nullptr;
    QSpinBox* SpinStuckMinutes = nullptr;
    QSpinBox* SpinStuckProgramMinutes = nullptr;
};
