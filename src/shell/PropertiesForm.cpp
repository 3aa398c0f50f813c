/*
 * Shows the program settings for editing and stores them when the user confirms. The constructor
 * builds the controls and fills them from ProgramSettings; after that the edits live in the
 * controls alone until OK collects them with Entries, puts them into ProgramSettings and writes
 * the file. Cancel drops them. The exception is ProfileFolder, which the main window's file
 * dialogs share: browsing for a default profile moves it at once, whatever button closes the
 * dialog afterwards.
 */
#include "PropertiesForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <optional>
#include <string>
#include <utility>

#include "common/ProgramState.h"
#include "shell/AlertsPage.h"
#include "shell/DirSelForm.h"
#include "shell/FileWritable.h"
#include "shell/FolderPart.h"
#include "shell/LocalPath.h"
#include "shell/ProgramSettings.h"
#include "shell/Scaling.h"

namespace {

constexpr QPoint DialogOffset{10, 10};
constexpr int BrowserOffset = 10;
const QString DefaultProfileTitle = QStringLiteral("Default Profile");
const QString DatabaseFieldLockedNote =
    QStringLiteral(" (it can be changed while no monitor is open: Task > Close All closes them)");

} // namespace

// The order counts: connecting and filling both use the controls, so the notebook and the buttons
// must exist first. The profile chooser is handed in by the caller and is called from
// btnDefProfileBrowseClick.
TPropertiesForm::TPropertiesForm(QWidget* parent, TProfileChooser chooseProfile)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ChooseProfile(std::move(chooseProfile))
{
    setWindowTitle("Properties");
    BuildNotebook();
    BuildButtons();
    ConnectCommands();
    FormCreate();
}

void TPropertiesForm::BuildButtons()
{
    OKButton = new QPushButton("&OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(ScaledRect(376, 16, 89, 25));
    OKButton->setDefault(true);
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(ScaledRect(376, 48, 89, 25));
}

// Every page's tab must show, or a newcomer never finds the History page behind the scroll
// arrows: a wider font widens the notebook, and the dialog with it.
void TPropertiesForm::FitNotebookToItsTabs()
{
    // At a scale of 1, tabs that need 416 make 420 wanted; a notebook 360 wide then grows by 60,
    // both buttons move 60 to the right and a dialog of 473 becomes 533. A notebook that is wide
    // enough is left alone, never narrowed.
    const int wanted = nbMonitors->tabBar()->sizeHint().width() + Scaled(4);
    const int more = wanted - nbMonitors->width();
    if (more <= 0)
        return;
    nbMonitors->resize(wanted, nbMonitors->height());
    for (QPushButton* button : {OKButton, CancelButton})
        button->move(button->x() + more, button->y());
    setFixedSize(width() + more, height());
}

void TPropertiesForm::ConnectCommands()
{
    connect(OKButton, &QPushButton::clicked, this, &TPropertiesForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDBPathBrowse, &QPushButton::clicked, this, &TPropertiesForm::btnDBPathBrowseClick);
    connect(btnDefProfileBrowse, &QPushButton::clicked, this, &TPropertiesForm::btnDefProfileBrowseClick);
    connect(btnHistPathBrowser, &QPushButton::clicked, this, &TPropertiesForm::btnHistPathBrowserClick);
}

// The basic size has to be set before the notebook is fitted, because fitting adds its extra width
// to the current width of the dialog.
void TPropertiesForm::FormCreate()
{
    setFixedSize(ScaledSize(473, 272));
    FitNotebookToItsTabs();
    nbMonitors->setCurrentIndex(0);
    // Opens a little to the right of and below the window it belongs to; without a parent the
    // position is left to the window system.
    if (parentWidget())
        move(parentWidget()->window()->pos() + DialogOffset);
    FillControls(PropertiesEntries(ProgramSettings));
    AlertsPage->Load(ProgramSettings.Alerts);
    // Stays false unless OK finds a different folder, so a cancelled dialog reports no change.
    FDatabasePathChanged = false;
    OKButton->setFocus();
}

void TPropertiesForm::FillControls(const TPropertiesEntries& entries)
{
    CfgDBPathField->setText(FromLocalPath(entries.DatabaseDir));
    CfgDefProfileField->setText(FromLocalPath(entries.DefaultProfile));
    edtDefHistPath->setText(FromLocalPath(entries.HistoryDir));
    // The group answers null for an id it does not have. PropertiesEntries limits the item to
    // Standard, Simple and Traffic light, so entries from elsewhere must keep to these too.
    grpAllMonDefType->button(entries.MonitorTypeItem)->setChecked(true);
    ChkBoxVerbose->setChecked(entries.DefaultVerbose);
    ChkBoxMini->setChecked(entries.DefaultMinimized);
    ChkBoxSession->setChecked(entries.ShowSessionInfo);
    ChkRestPos->setChecked(entries.RestoreWinPos);
    ChkRestSize->setChecked(entries.RestoreWinSize);
    ChkHideToolbar->setChecked(entries.HideToolbar);
    ChkHideStatusbar->setChecked(entries.HideStatusbar);
    ChkAutoReopen->setChecked(entries.AutoReopen);
}

// The counterpart of FillControls. A new setting needs its line in both, and in PropertiesEntries
// and TakePropertiesEntries as well, or it is shown but not stored.
TPropertiesEntries TPropertiesForm::Entries() const
{
    TPropertiesEntries entries;
    entries.DatabaseDir = ToLocalPath(CfgDBPathField->text());
    entries.DefaultProfile = ToLocalPath(CfgDefProfileField->text());
    entries.HistoryDir = ToLocalPath(edtDefHistPath->text());
    entries.MonitorTypeItem = grpAllMonDefType->checkedId();
    entries.DefaultVerbose = ChkBoxVerbose->isChecked();
    entries.DefaultMinimized = ChkBoxMini->isChecked();
    entries.ShowSessionInfo = ChkBoxSession->isChecked();
    entries.RestoreWinPos = ChkRestPos->isChecked();
    entries.RestoreWinSize = ChkRestSize->isChecked();
    entries.HideToolbar = ChkHideToolbar->isChecked();
    entries.HideStatusbar = ChkHideStatusbar->isChecked();
    entries.AutoReopen = ChkAutoReopen->isChecked();
    return entries;
}

void TPropertiesForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Running FormShow for those would append the note to the tooltip a second time.
    if (!event->spontaneous())
        FormShow();
}

void TPropertiesForm::FormShow()
{
    // The rest locks the database folder while monitors are open; the other settings stay
    // editable.
    if (!MonitorsOpen)
        return;
    lblDBPath->setEnabled(false);
    CfgDBPathField->setEnabled(false);
    btnDBPathBrowse->setEnabled(false);
    // A greyed field tells a newcomer why it is grey.
    CfgDBPathField->setToolTip(CfgDBPathField->toolTip() + DatabaseFieldLockedNote);
}

// The settings take the new values even when the file refuses them, and a changed database
// folder is reported as changed all the same, so that the reader follows the settings.
void TPropertiesForm::OKButtonClick()
{
    FDatabasePathChanged = TakePropertiesEntries(Entries(), ProgramSettings);
    const TAlertSettings alerts = AlertsPage->Settings();
    // The exchange stores the new alerts and hands back the old ones, so the comparison sees both
    // although the settings are already up to date.
    const bool alertsChanged = alerts != std::exchange(ProgramSettings.Alerts, alerts);
    if (const std::optional<std::string> failure =
            WritePropertiesSettings(ProgramSettings, FDatabasePathChanged, alertsChanged))
        QMessageBox::critical(this, "Error", QString::fromStdString(*failure));
    accept();
}

void TPropertiesForm::btnDBPathBrowseClick()
{
    BrowseFolder(*CfgDBPathField, true);
}

void TPropertiesForm::btnHistPathBrowserClick()
{
    BrowseFolder(*edtDefHistPath, false);
}

// Serves both folder fields; the flag picks which kind of folder the browser checks for, one or
// the other. Cancelling leaves the field as it was.
void TPropertiesForm::BrowseFolder(QLineEdit& field, bool checkForDatabase)
{
    TDirSelForm browser(this);
    // The browser gets its frame only when shown; it will be one like ours.
    const int frameWidth = frameGeometry().width() - width();
    // Lines up the right edges of the two frames. right() is the last pixel inside, hence the 1: a
    // frame from 100 that is 481 wide has right() 580, so its edge is 581. A browser 300 wide with
    // a frame of 8 goes to 581 - 300 - 8 = 273 and ends at 581 too.
    browser.move(frameGeometry().right() + 1 - browser.width() - frameWidth, y() + BrowserOffset);
    browser.SetCheckForDatabase(checkForDatabase);
    browser.SetCheckForHistory(!checkForDatabase);
    // An empty field gives no starting point, so the browser keeps its own.
    if (!field.text().isEmpty())
        browser.StartAt(field.text());
    if (browser.exec() == QDialog::Accepted)
        field.setText(FromLocalPath(FolderPart(browser.SelectedPath())));
}

void TPropertiesForm::btnDefProfileBrowseClick()
{
    const QString current = CfgDefProfileField->text();
    // Starts in the folder of the profile already entered, or in the last used profile folder when
    // the field is empty.
    const std::string folder = current.isEmpty() ? ProfileFolder : FolderPart(ToLocalPath(current));
    const QString chosen = ChooseProfile(*this, current, FromLocalPath(folder));
    if (chosen.isEmpty())
        return;
    // Remembered right away, so the next Open or Save As starts in this folder.
    ProfileFolder = FolderPart(ToLocalPath(chosen));
    CfgDefProfileField->setText(chosen);
}

// Asks until the user picks a writable profile or gives up; an empty answer means cancelled, and
// btnDefProfileBrowseClick then keeps its field.
QString ChooseDefaultProfile(QWidget& parent, const QString& initialFile, const QString& initialFolder)
{
    QFileDialog dialog(&parent, DefaultProfileTitle, initialFolder, QStringLiteral("Monitor profile (*.MPR)"));
    dialog.setObjectName("DefaultProfileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("MPR"));
    // Just the name is preselected, as the folder was already given to the constructor.
    dialog.selectFile(QFileInfo(initialFile).fileName());
    // The profile chosen here is saved back to its file later, so one that cannot be
    // written is refused and the dialog opens again.
    while (dialog.exec() == QDialog::Accepted) {
        // value(0) gives an empty string for an empty list, where indexing would be out of range.
        const QString chosen = dialog.selectedFiles().value(0);
        if (FileAndFolderWritable(ToLocalPath(chosen)))
            return chosen;
        QMessageBox::warning(&parent, DefaultProfileTitle,
                             chosen + "\nThis file or its folder is write-protected.\nChoose another profile.");
    }
    return {};
}
