#include "AlertsPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <limits>

#include "shell/Hints.h"
#include "shell/Scaling.h"

namespace {

QCheckBox* AddCheckBox(QLayout& layout, const char* name, const char* caption, const char* hint)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    SetHint(*box, hint);
    layout.addWidget(box);
    return box;
}

void Tighten(QLayout& layout)
{
    layout.setContentsMargins(Scaled(8), Scaled(2), Scaled(8), Scaled(4));
    layout.setSpacing(Scaled(2));
}

} // namespace

TAlertsPage::TAlertsPage(QWidget* parent) : QWidget(parent)
{
    auto* page = new QVBoxLayout(this);
    // The notebook is as small as the dialog was designed.
    page->setContentsMargins(Scaled(8), Scaled(6), Scaled(8), Scaled(4));
    page->setSpacing(Scaled(2));
    ChkTrayIcon = AddCheckBox(*page, "ChkTrayIcon", "Show an icon in the &tray",
                              "Show the state of all tasks in the desktop's tray");
    ChkCloseToTray = AddCheckBox(*page, "ChkCloseToTray", "&Hide to the tray when the window is closed",
                                 "Closing the main window hides it; the tray icon brings it back");
    page->addWidget(BuildNotifications());
    page->addWidget(BuildWatchdog());
    page->addStretch();
    // Hiding to a tray icon that is not there would lose the window.
    connect(ChkTrayIcon, &QCheckBox::toggled, ChkCloseToTray, &QWidget::setEnabled);
    Load({});
}

QWidget* TAlertsPage::BuildNotifications()
{
    auto* box = new QGroupBox("Desktop notifications");
    auto* items = new QVBoxLayout(box);
    Tighten(*items);
    ChkNotifyIndicators = AddCheckBox(*items, "ChkNotifyIndicators", "Mail, fa&x or undialable systems waiting",
                                      "Notify when the Mail, Fax or UnDial indicator lights up");
    ChkNotifyErrors = AddCheckBox(*items, "ChkNotifyErrors", "A monitor stopped by an &error",
                                  "Notify when a task monitor stops because of an error");
    ChkNotifyStuck = AddCheckBox(*items, "ChkNotifyStuck", "A line &stuck",
                                 "Notify when a task stays in one state longer than its limit");
    return box;
}

QWidget* TAlertsPage::BuildWatchdog()
{
    auto* box = new QGroupBox("Stuck lines: minutes in one state");
    auto* row = new QHBoxLayout(box);
    Tighten(*row);
    SpinStuckMinutes = AddLimit(*row, "SpinStuckMinutes", "Session, call, &mail:",
                                "A session, call, answer or mail processing that lasts longer is stuck");
    row->addSpacing(Scaled(8));
    SpinStuckProgramMinutes =
        AddLimit(*row, "SpinStuckProgramMinutes", "&Program:", "An external program that runs longer is stuck");
    return box;
}

QSpinBox* TAlertsPage::AddLimit(QBoxLayout& row, const char* name, const char* caption, const char* hint)
{
    auto* limit = new QSpinBox;
    limit->setObjectName(name);
    // Every limit the settings file can hold; 0 is shown as the word it means.
    limit->setRange(0, std::numeric_limits<std::int16_t>::max());
    limit->setSpecialValueText("Off");
    SetHint(*limit, hint);
    auto* label = new QLabel(caption);
    label->setBuddy(limit);
    row.addWidget(label);
    row.addWidget(limit);
    return limit;
}

void TAlertsPage::Load(const TAlertSettings& s)
{
    ChkTrayIcon->setChecked(s.TrayIcon);
    ChkCloseToTray->setChecked(s.CloseToTray);
    ChkCloseToTray->setEnabled(s.TrayIcon);
    ChkNotifyIndicators->setChecked(s.NotifyIndicators);
    ChkNotifyErrors->setChecked(s.NotifyErrors);
    ChkNotifyStuck->setChecked(s.NotifyStuck);
    SpinStuckMinutes->setValue(s.Stuck.Minutes);
    SpinStuckProgramMinutes->setValue(s.Stuck.ProgramMinutes);
}

TAlertSettings TAlertsPage::Settings() const
{
    TAlertSettings s;
    s.TrayIcon = ChkTrayIcon->isChecked();
    // Kept as ticked even while it cannot apply, so the choice returns with the icon.
    s.CloseToTray = ChkCloseToTray->isChecked();
    s.NotifyIndicators = ChkNotifyIndicators->isChecked();
    s.NotifyErrors = ChkNotifyErrors->isChecked();
    s.NotifyStuck = ChkNotifyStuck->isChecked();
    s.Stuck.Minutes = static_cast<std::int16_t>(SpinStuckMinutes->value());
    s.Stuck.ProgramMinutes = static_cast<std::int16_t>(SpinStuckProgramMinutes->value());
    return s;
}
