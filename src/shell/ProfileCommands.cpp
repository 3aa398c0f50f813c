// Profiles: open, save and save as, and loading a profile by name.
#include "MainForm.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QToolButton>
#include <optional>

#include "common/ProgramState.h"
#include "monitors/TaskMonitor.h"
#include "shell/FolderPart.h"
#include "shell/LocalPath.h"
#include "shell/ProfileFile.h"
#include "shell/ProgramSettings.h"

namespace {

// Both cases: profiles come from systems whose file names have no case.
const char* const ProfileFilter = "Monitor profile (*.MPR *.mpr)";
const char* const AllFilesFilter = "All files (*)";

TFileDialogRequest ProfileDialog(TFileDialogRequest::TMode mode, const char* title, const QString& filter)
{
    return {mode, title, filter, QStringLiteral("MPR"), FromLocalPath(ProfileFolder),
            QStringLiteral("newvelmo.mpr")};
}

} // namespace

void TMainForm::ConnectProfileCommands()
{
    // The key must work with the menu hidden.
    addAction(FileOpenItem);
    connect(FileOpenItem, &QAction::triggered, this, &TMainForm::FileOpen);
    connect(SpButOpen, &QToolButton::clicked, this, &TMainForm::FileOpen);
    connect(FileSaveItem, &QAction::triggered, this, &TMainForm::FileSave);
    connect(PopupSaveItem, &QAction::triggered, this, &TMainForm::FileSave);
    connect(SpButSave, &QToolButton::clicked, this, &TMainForm::FileSave);
    connect(FileSaveAsItem, &QAction::triggered, this, &TMainForm::FileSaveAs);
    connect(PopupSaveAsItem, &QAction::triggered, this, &TMainForm::FileSaveAs);
    connect(SpButSaveAs, &QToolButton::clicked, this, &TMainForm::FileSaveAs);
}

void TMainForm::FileOpen()
{
    const QString chosen =
        FileDialog(this, ProfileDialog(TFileDialogRequest::TMode::Open, "Open Profile", ProfileFilter));
    if (chosen.isEmpty())
        return;
    const std::string fileName = ToLocalPath(chosen);
    ProfileFolder = FolderPart(fileName);
    LoadProfile(fileName, false);
}

void TMainForm::FileSave()
{
    if (CurrentProfile.empty())
        return;
    if (const std::optional<std::string> failure = WriteProfile(CurrentProfile, CurrentSetup()))
        QMessageBox::critical(this, "Error", QString::fromStdString(*failure));
}

void TMainForm::FileSaveAs()
{
    const QString filter = QStringLiteral("%1;;%2").arg(ProfileFilter, AllFilesFilter);
    const QString chosen = FileDialog(this, ProfileDialog(TFileDialogRequest::TMode::Save, "Save Profile As", filter));
    if (chosen.isEmpty())
        return;
    const std::string fileName = ToLocalPath(chosen);
    ProfileFolder = FolderPart(fileName);
    CurrentProfile = fileName;
    FileSave();
    UpdateTitle();
}

void TMainForm::LoadDefaultProfile()
{
    LoadProfile(ProgramSettings.DefaultProfile, true);
}

// A file that is no profile leaves the open monitors as they are.
void TMainForm::LoadProfile(const std::string& fileName, bool keepVisible)
{
    const std::optional<TProfile> profile = ReadProfile(fileName);
    if (!keepVisible)
        hide();
    // The new windows are brought to the front one by one, and the client area does so
    // again when it is shown; either would hand a maximized state on to another window.
    MdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    if (profile) {
        CurrentProfile = fileName;
        TaskCloseAllItemClick();
        ApplyProfileWindow(*profile);
        for (const TTaskCTL& settings : profile->Monitors)
            CreateSetUpMonitor(settings);
    } else {
        CurrentProfile.clear();
    }
    if (!keepVisible)
        show();
    MdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    UpdateTitle();
    UpdateCommandStates();
    WindowArrange();
}

void TMainForm::ApplyProfileWindow(const TProfile& profile)
{
    ProgramSettings.HideBorder = profile.HideBorder;
    ProgramSettings.HideStatusbar = profile.HideStatusbar;
    ProgramSettings.HideToolbar = profile.HideToolbar;
    ProgramSettings.HideMenu = profile.HideMenu;
    SpeedBar->setVisible(!profile.HideToolbar);
    Panel1->setVisible(!profile.HideStatusbar);
    SetTitleBar(!profile.HideBorder);
    // The menu is taken away only when the window is next shown; one that the profile
    // shows comes back now, so that the flag and the window agree.
    if (!profile.HideMenu)
        AttachMenu();
    // 0 is what a profile without a placement reads as.
    if (profile.WinPosX != 0 && profile.WinPosY != 0)
        move(profile.WinPosX, profile.WinPosY);
    if (profile.WinPosW != 0 && profile.WinPosH != 0)
        resize(profile.WinPosW, profile.WinPosH);
    KeepOnScreen();
}

// A monitor from saved or built settings; types without a window are left out.
void TMainForm::CreateSetUpMonitor(const TTaskCTL& settings)
{
    TaskMonitor* monitor = CreateMonitorWindow(settings.TaskType, *this);
    if (!monitor)
        return;
    AddMonitor(monitor);
    monitor->show();
    MdiArea->setActiveSubWindow(monitor);
    monitor->SetupTask(settings);
}

TProfile TMainForm::CurrentSetup() const
{
    TProfile profile;
    // Position with the frame, size without it: what move and resize take back.
    profile.WinPosX = static_cast<std::int16_t>(x());
    profile.WinPosY = static_cast<std::int16_t>(y());
    profile.WinPosW = static_cast<std::int16_t>(width());
    profile.WinPosH = static_cast<std::int16_t>(height());
    profile.HideBorder = ProgramSettings.HideBorder;
    profile.HideStatusbar = ProgramSettings.HideStatusbar;
    profile.HideToolbar = ProgramSettings.HideToolbar;
    profile.HideMenu = ProgramSettings.HideMenu;
    for (const TaskMonitor* monitor : Monitors()) {
        TTaskCTL settings;
        monitor->FetchTaskCTL(&settings);
        profile.Monitors.push_back(settings);
    }
    return profile;
}
