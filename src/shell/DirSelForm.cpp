/*
 * Lets the user pick a folder from a tree or jump to a mounted volume, and has ChooseFolder judge
 * the folder when OK is clicked. StartAt, the volume list and the first showing all go through
 * ShowFolder, which notes its target in WantedFolder. QFileSystemModel reads folders in the
 * background, so the target is shown again as the levels above it arrive. The path label and OK
 * both go by the tree's current item, not by WantedFolder.
 */
#include "DirSelForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStorageInfo>
#include <QStringList>
#include <QTreeView>

#include "shell/FolderChoice.h"
#include "shell/LocalPath.h"
#include "shell/Scaling.h"

namespace {

// Added to the dialog's position on show, in Qt's own pixels and without the scaling used for the
// controls.
constexpr QPoint ShowOffset{10, 10};

// `folder` is `target` or one of the folders that lead to it.
bool IsOnTheWayTo(const QString& folder, const QString& target)
{
    // The added separator keeps "/data/log" from counting as a parent of "/data/logs". The root
    // already ends in one and must not get a second, or nothing would match it. The target has to
    // be a clean path, as WantedFolder is.
    const QString from = QDir::cleanPath(folder);
    return target == from || target.startsWith(from.endsWith('/') ? from : from + '/');
}

} // namespace

// The controls must exist before they are connected, and FormCreate comes last because it fills
// the volume list and moves the tree.
TDirSelForm::TDirSelForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle("Directory browser");
    BuildDirList();
    BuildDriveList();
    BuildButtons();
    // The activated signal comes only from a choice by the user, so ShowDriveOf can set the
    // current volume without sending the tree back to that volume's root.
    connect(DriveComboBox1, &QComboBox::activated, this, &TDirSelForm::DriveComboBox1Change);
    connect(OKButton, &QPushButton::clicked, this, &TDirSelForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TDirSelForm::BuildDirList()
{
    DirLabel = new QLabel("&Directory:", this);
    DirLabel->setObjectName("DirLabel");
    DirLabel->setGeometry(ScaledRect(8, 6, 145, 16));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse instead.
    DirLabel->installEventFilter(this);
    Folders = new QFileSystemModel(this);
    Folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The model reads nothing until it has a root path; with the file system's root, all absolute
    // paths can be found in it.
    Folders->setRootPath(QDir::rootPath());
    DirList = new QTreeView(this);
    DirList->setObjectName("DirList");
    DirList->setGeometry(ScaledRect(8, 24, 145, 161));
    DirList->setModel(Folders);
    DirList->setHeaderHidden(true);
    // Column 0 holds the folder name; the other columns hold file details that have no room here.
    for (int column = 1; column < Folders->columnCount(); ++column)
        DirList->hideColumn(column);
    // Deep folders scroll sideways rather than lose their names in the narrow list.
    DirList->header()->setStretchLastSection(false);
    DirList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    DirLabel->setBuddy(DirList);
    // The folders load in the background: once the way to the wanted folder is there, it
    // is scrolled to again and the names get their whole width.
    connect(Folders, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        DirList->resizeColumnToContents(0);
        if (!WantedFolder.isEmpty() && IsOnTheWayTo(loaded, WantedFolder))
            ShowFolder(WantedFolder);
    });
    // setModel gives the view a new selection model, so this connection has to come after it. The
    // handler writes to DirPath, which is created below, before FormCreate first sets a current
    // folder.
    connect(DirList->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDirSelForm::ShowChosenPath);
    // Where the user is, in full, beside the list.
    DirPath = new QLabel(this);
    DirPath->setObjectName("DirPath");
    DirPath->setGeometry(ScaledRect(176, 96, 89, 135));
    // A folder name may contain characters that look like markup; plain text shows them as they
    // are.
    DirPath->setTextFormat(Qt::PlainText);
    DirPath->setWordWrap(true);
    DirPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TDirSelForm::BuildDriveList()
{
    DriveLabel = new QLabel("Dri&ves:", this);
    DriveLabel->setObjectName("DriveLabel");
    DriveLabel->setGeometry(ScaledRect(8, 192, 145, 16));
    DriveLabel->installEventFilter(this);
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->setGeometry(ScaledRect(8, 210, 145, 21));
    DriveLabel->setBuddy(DriveComboBox1);
}

void TDirSelForm::BuildButtons()
{
    OKButton = new QPushButton("&OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(ScaledRect(176, 24, 89, 25));
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(ScaledRect(176, 56, 89, 25));
}

void TDirSelForm::FormCreate()
{
    setFixedSize(ScaledSize(272, 252));
    // The volumes must be listed before StartAt, which looks up the starting folder's volume among
    // them.
    FillDriveList();
    StartAt(QDir::currentPath());
}

void TDirSelForm::FillDriveList()
{
    QStringList roots;
    // A single file can be mounted too; only folders can be browsed.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (QFileInfo(volume.rootPath()).isDir())
            roots.append(volume.rootPath());
    roots.sort();
    roots.removeDuplicates();
    DriveComboBox1->addItems(roots);
}

void TDirSelForm::StartAt(const QString& folder)
{
    // If only "/data" exists, "/data/old/x" starts the tree at "/data". A relative folder with no
    // existing part comes back empty, and the tree then starts at the root.
    const QString existing = FromLocalPath(NearestExistingFolder(ToLocalPath(folder)));
    const QString shown = existing.isEmpty() ? QDir::rootPath() : QDir(existing).absolutePath();
    ShowFolder(shown);
    ShowDriveOf(shown);
}

// Makes the folder current, centres it and opens it. It may run several times for one target,
// since rows that load later above the folder push it away from where it was scrolled to.
void TDirSelForm::ShowFolder(const QString& folder)
{
    WantedFolder = QDir::cleanPath(folder);
    const QModelIndex index = Folders->index(WantedFolder);
    DirList->setCurrentIndex(index);
    DirList->scrollTo(index, QAbstractItemView::PositionAtCenter);
    DirList->expand(index);
    // Sideways only as far as the folder's level begins, so its name shows from the start.
    QScrollBar* sideways = DirList->horizontalScrollBar();
    // The left edge is measured in the visible area, so the scroll value is added to it. With the
    // bar at 20, the folder at 60 and an indentation of 20, the bar goes to 60 and the folder ends
    // up at 20, one indentation from the edge. The scroll bar itself keeps the value within its
    // range.
    sideways->setValue(sideways->value() + DirList->visualRect(index).left() - DirList->indentation());
}

// A path breaks after each separator, so a long one wraps rather than runs off.
void TDirSelForm::ShowChosenPath(const QModelIndex& current)
{
    const QString path = QDir::toNativeSeparators(Folders->filePath(current));
    // The tooltip gets the plain path; the label's text also carries an invisible zero-width space
    // after each separator, where a line may break.
    DirPath->setToolTip(path);
    DirPath->setText(QString(path).replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B)));
}

void TDirSelForm::ShowDriveOf(const QString& folder)
{
    // A folder maps to the mount point of its volume: "/home/x" gives "/home" if that is mounted
    // separately, otherwise "/". A mount point that is not in the list leaves the choice as it
    // was.
    const int item = DriveComboBox1->findText(QStorageInfo(folder).rootPath());
    if (item >= 0)
        DriveComboBox1->setCurrentIndex(item);
}

void TDirSelForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; they must not move the dialog again or reset the tree.
    if (!event->spontaneous())
        FormShow();
}

void TDirSelForm::FormShow()
{
    move(pos() + ShowOffset);
    DirList->setFocus();
    // The constructor has already shown a folder, but its scroll positions were worked out before
    // the dialog was visible, so they are worked out again.
    ShowFolder(WantedFolder);
}

bool TDirSelForm::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast to QMouseEvent is valid only for mouse events.
    // Returning true keeps a handled click from the label; other events go on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == DirLabel) {
            DirLabelClick();
            return true;
        }
        if (watched == DriveLabel) {
            DriveLabelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDirSelForm::DriveComboBox1Change(int index)
{
    // The item texts are the volumes' root paths, so they can be shown as folders directly.
    ShowFolder(DriveComboBox1->itemText(index));
}

void TDirSelForm::DirLabelClick()
{
    DirList->setFocus(Qt::MouseFocusReason);
}

void TDirSelForm::DriveLabelClick()
{
    DriveComboBox1->setFocus(Qt::MouseFocusReason);
}

QString TDirSelForm::ShownFolder() const
{
    // The result is empty when the tree has no current item.
    const QModelIndex current = DirList->currentIndex();
    return current.isValid() ? Folders->filePath(current) : QString();
}

void TDirSelForm::OKButtonClick()
{
    // A refused folder leaves the dialog open for another choice. The accepted path is stored
    // before accept, so the caller finds it as soon as the dialog has closed.
    const TFolderChoice choice = ChooseFolder(ToLocalPath(ShownFolder()), CheckForDatabase, CheckForHistory);
    if (!choice.Refusal.empty()) {
        QMessageBox::critical(this, "Error", QString::fromStdString(choice.Refusal));
        return;
    }
    FSelectedPath = choice.SelectedPath;
    accept();
}
