#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "shell/PropertiesEntries.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TAlertsPage;

// Asks for a profile file: the dialog's parent, the file to start with and the folder to
// open in; answers the chosen file, or empty when the user cancels.
using TProfileChooser =
    std::function<QString(QWidget& parent, const QString& initialFile, const QString& initialFolder)>;

// "Default Profile": the user picks an existing profile that may be written; empty when
// the user cancels.
[[nodiscard]] QString ChooseDefaultProfile(QWidget& parent, const QString& initialFile, const QString& initialFolder);

// "Properties": edits the program settings and, on OK, stores them and writes them to
// TBVELMO.INI.
class TPropertiesForm : public QDialog {
    Q_OBJECT

public:
    explicit TPropertiesForm(QWidget* parent = nullptr, TProfileChooser chooseProfile = ChooseDefaultProfile);

    // Set before showing: the database folder cannot change while monitors use it.
    void SetMonitorsOpen(bool open) { MonitorsOpen = open; }
    // After OK: a different database folder was stored.
    [[nodiscard]] bool DatabasePathChanged() const { return FDatabasePathChanged; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The notebook's pages (PropertiesPages.cpp).
    void BuildNotebook();
    QWidget* BuildGeneralPage();
    QWidget* BuildWindowPage();
    QWidget* BuildAllMonitorsPage();
    QWidget* BuildStandardPage();
    QWidget* BuildNoDefaultsPage(const char* headingName, const char* heading, const char* textName);
    QWidget* BuildHistoryPage();

    void BuildButtons();
    void ConnectCommands();
    void FormCreate();
    void FitNotebookToItsTabs();
    void FillControls(const TPropertiesEntries& entries);
    [[nodiscard]] TPropertiesEntries Entries() const;
    void FormShow();
    void OKButtonClick();
    void btnDBPathBrowseClick();
    void btnDefProfileBrowseClick();
    void btnHistPathBrowserClick();
    void BrowseFolder(QLineEdit& field, bool checkForDatabase);

    TProfileChooser ChooseProfile;
    bool MonitorsOpen = false;
    bool FDatabasePathChanged = false;

    QTabWidget* nbMonitors = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    QLabel* lblDBPath = nullptr;
    QLineEdit* CfgDBPathField = nullptr;
    QPushButton* btnDBPathBrowse = nullptr;
    QLineEdit* CfgDefProfileField = nullptr;
    QPushButton* btnDefProfileBrowse = nullptr;
    QCheckBox* ChkAutoReopen = nullptr;

    QCheckBox* ChkRestPos = nullptr;
    QCheckBox* ChkRestSize = nullptr;
    QCheckBox* ChkHideToolbar = nullptr;
    QCheckBox* ChkHideStatusbar = nullptr;

    QCheckBox* ChkBoxMini = nullptr;
    QButtonGroup* grpAllMonDefType = nullptr;

    QCheckBox* ChkBoxVerbose = nullptr;
    QCheckBox* ChkBoxSession = nullptr;

    QLineEdit* edtDefHistPath = nullptr;
    QPushButton* btnHistPathBrowser = nullptr;

    TAlertsPage* AlertsPage = nullptr;
};
