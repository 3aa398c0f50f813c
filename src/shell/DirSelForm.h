#pragma once

#include <QDialog>
#include <QString>
#include <string>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;

// "Directory browser": a folder tree and the list of mounted volumes. OK hands back the
// folder shown, once it holds what the caller asked for.
class TDirSelForm : public QDialog {
    Q_OBJECT

public:
    explicit TDirSelForm(QWidget* parent = nullptr);

    // Set before showing. With both set, only the database is looked for.
    void SetCheckForDatabase(bool check) { CheckForDatabase = check; }
    void SetCheckForHistory(bool check) { CheckForHistory = check; }
    // Starts the tree at `folder` (or its nearest existing parent) and the volume list at
    // the volume that holds it.
    void StartAt(const QString& folder);
    // After OK: the folder with a separator, and ACTMONDB.TB after it when the database
    // was looked for; empty before.
    [[nodiscard]] const std::string& SelectedPath() const { return FSelectedPath; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDirList();
    void BuildDriveList();
    void BuildButtons();
    void FormCreate();
    void FormShow();
    void FillDriveList();
    void ShowFolder(const QString& folder);
    void ShowDriveOf(const QString& folder);
    void ShowChosenPath(const QModelIndex& current);
    void DriveComboBox1Change(int index);
    void DirLabelClick();
    void DriveLabelClick();
    void OKButtonClick();
    [[nodiscard]] QString ShownFolder() const;

    bool CheckForDatabase = false;
    bool CheckForHistory = false;
    std::string FSelectedPath;

    // The folder to show once the background loading has reached it.
    QString WantedFolder;
    QFileSystemModel* Folders = nullptr;
    QLabel* DirLabel = nullptr;
    QTreeView* DirList = nullptr;
    QLabel* DirPath = nullptr;
    QLabel* DriveLabel = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
