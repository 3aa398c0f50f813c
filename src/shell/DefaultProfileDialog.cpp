#include "DefaultProfileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "shell/FileWritable.h"
#include "shell/LocalPath.h"

namespace {

const QString Title = QStringLiteral("Default Profile");

} // namespace

QString ChooseDefaultProfile(QWidget& parent, const QString& initialFile, const QString& initialFolder)
{
    QFileDialog dialog(&parent, Title, initialFolder, QStringLiteral("Monitor profile (*.MPR)"));
    dialog.setObjectName("DefaultProfileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("MPR"));
    dialog.selectFile(QFileInfo(initialFile).fileName());
    // The profile chosen here is saved back to its file later, so one that cannot be
    // written is refused and the dialog opens again.
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
        if (FileAndFolderWritable(ToLocalPath(chosen)))
            return chosen;
        QMessageBox::warning(&parent, Title,
                             chosen + "\nThis file or its folder is write-protected.\nChoose another profile.");
    }
    return {};
}
