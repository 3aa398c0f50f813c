/*
 * Builds a page of check boxes and minute limits and carries TAlertSettings through it: Load fills
 * the controls and Settings reads them back into a new object. The constructor creates every
 * control before it calls Load, which uses them without a null test. Edits stay in the controls
 * until a caller asks for Settings.
 */
#include "AlertsPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "monitors/MonitorWindow.h"
#include "shell/Scaling.h"

namespace {

QCheckBox* AddCheckBox(QBoxLayout& layout, const char* name, const char* caption, const char* hint)
{
    // Made without a parent: the layout hands the box to the page widget, which then owns it.
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    SetHint(*box, hint);
    layout.addWidget(box);
    return box;
}

// A heading, then a group of controls set in below it, as the other pages have them. The
// notebook is as small as the dialog was designed, so the groups carry no frames.
template <typename Layout>
Layout* AddGroup(QBoxLayout& page, const char* heading)
{
    page.addSpacing(Scaled(4));
    page.addWidget(new QLabel(heading));
    auto* group = new Layout;
    group->setContentsMargins(Scaled(8), 0, 0, 0);
    group->setSpacing(Scaled(2));
    // Attached before it is returned, so that widgets the caller adds become children of the page
    // at once.
    page.addLayout(group);
    return group;
}

} // namespace

TAlertsPage::TAlertsPage(QWidget* parent) : QWidget(parent)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(Scaled(8), Scaled(6), Scaled(8), Scaled(4));
    page->setSpacing(Scaled(2));
    ChkTrayIcon = AddCheckBox(*page, "ChkTrayIcon", "Show an icon in the &tray",
                              "Show the state of all tasks in the desktop's tray");
    ChkCloseToTray = AddCheckBox(*page, "ChkCloseToTray", "&Hide to the tray when the window is closed",
                                 "Closing the main window hides it; the tray icon brings it back");
    // The layout type sets the direction: these boxes stand one below the other, while the two
    // limits below share a row.
    BuildNotifications(*AddGroup<QVBoxLayout>(*page, "Desktop notifications:"));
    BuildWatchdog(*AddGroup<QHBoxLayout>(*page, "Stuck lines, minutes in one state:"));
    // Takes up the spare height, so the groups stay together at the top.
    page->addStretch();
    // Hiding to a tray icon that is not there would lose the window.
    connect(ChkTrayIcon, &QCheckBox::toggled, ChkCloseToTray, &QWidget::setEnabled);
    // Gives a new page the default settings, so Settings returns sensible values even if no caller
    // loads any.
    Load({});
}

void TAlertsPage::BuildNotifications(QBoxLayout& items)
{
    ChkNotifyIndicators = AddCheckBox(items, "ChkNotifyIndicators", "Mail, fa&x or undialable systems waiting",
                                      "Notify when the Mail, Fax or UnDial indicator lights up");
    ChkNotifyErrors = AddCheckBox(items, "ChkNotifyErrors", "A monitor stopped by an &error",
                                  "Notify when a task monitor stops because of an error");
    ChkNotifyStuck = AddCheckBox(items, "ChkNotifyStuck", "A line &stuck",
                                 "Notify when a task stays in one state longer than its limit");
}

void TAlertsPage::BuildWatchdog(QBoxLayout& row)
{
    SpinStuckMinutes = AddLimit(row, "SpinStuckMinutes", "Session, call, &mail:",
                                "A session, call, answer or mail processing that lasts longer is stuck");
    row.addSpacing(Scaled(8));
    SpinStuckProgramMinutes =
        AddLimit(row, "SpinStuckProgramMinutes", "&Program:", "An external program that runs longer is stuck");
    row.addStretch();
}

QSpinBox* TAlertsPage::AddLimit(QBoxLayout& row, const char* name, const char* caption, const char* hint)
{
    auto* limit = new QSpinBox;
    limit->setObjectName(name);
    // Every limit the settings file can hold; 0 is shown as the word it means.
    limit->setRange(0, std::numeric_limits<std::int16_t>::max());
    // Qt shows this text in place of the range's minimum, here 0; value() still returns 0.
    limit->setSpecialValueText("Off");
    SetHint(*limit, hint);
    auto* label = new QLabel(caption);
    // A label cannot take the focus, so the caption's shortcut, such as Alt+P for the program
    // limit, goes to the spin box through the buddy.
    label->setBuddy(limit);
    row.addWidget(label);
    row.addWidget(limit);
    return limit;
}

void TAlertsPage::Load(const TAlertSettings& s)
{
    ChkTrayIcon->setChecked(s.TrayIcon);
    ChkCloseToTray->setChecked(s.CloseToTray);
    // Set directly because toggled comes only when the tick changes. On a new page, loading an
    // unticked tray icon sends no signal, and this box would stay enabled.
    ChkCloseToTray->setEnabled(s.TrayIcon);
    ChkNotifyIndicators->setChecked(s.NotifyIndicators);
    ChkNotifyErrors->setChecked(s.NotifyErrors);
    ChkNotifyStuck->setChecked(s.NotifyStuck);
    // The spin box clamps to its range, so a negative limit such as -5 shows as Off and is read
    // back as 0.
    SpinStuckMinutes->setValue(s.Stuck.Minutes);
    SpinStuckProgramMinutes->setValue(s.Stuck.ProgramMinutes);
}

TAlertSettings TAlertsPage::Settings() const
{
    // Starts from the defaults, not from what Load was given: a setting without a control on this
    // page would fall back to its default here.
    TAlertSettings s;
    s.TrayIcon = ChkTrayIcon->isChecked();
    // Kept as ticked even while it cannot apply, so the choice returns with the icon.
    s.CloseToTray = ChkCloseToTray->isChecked();
    s.NotifyIndicators = ChkNotifyIndicators->isChecked();
    s.NotifyErrors = ChkNotifyErrors->isChecked();
    s.NotifyStuck = ChkNotifyStuck->isChecked();
    // The narrowing loses nothing, because the spin box's range ends at the largest 16-bit value.
    s.Stuck.Minutes = static_cast<std::int16_t>(SpinStuckMinutes->value());
    s.Stuck.ProgramMinutes = static_cast<std::int16_t>(SpinStuckProgramMinutes->value());
    return s;
}
