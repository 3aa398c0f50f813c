/*
 * Shows one file dialog again and again until the user cancels or chooses a file that Refusal
 * accepts. Refusal returns the message for the user, or an empty text when there is no objection.
 */
#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Profiles are saved again where they were opened from, so a file that cannot be written
// is no choice for either dialog.
QString Refusal(const QString& fileName, bool mustBeWritable)
{
    const QFileInfo file(fileName);
    // absolutePath is the folder that holds the file, not the file's own path.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("%1\nThe folder does not exist.").arg(fileName);
    if (!mustBeWritable)
        return {};
    // A name to save under may not exist yet; then the folder's rights alone decide.
    if (file.exists() && !file.isWritable())
        return QStringLiteral("%1\nThe file is read-only.").arg(fileName);
    if (!folder.isWritable())
        return QStringLiteral("%1\nThe folder is write-protected.").arg(fileName);
    return {};
}

} // namespace

QString ExecFileDialog(QWidget* parent, const TFileDialogRequest& request)
{
    const bool save = request.Mode == TFileDialogRequest::TMode::Save;
    QFileDialog dialog(parent, request.Title, request.Folder, request.Filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    dialog.selectFile(request.FileName);
    while (dialog.exec() == QDialog::Accepted) {
        // value(0) gives an empty text instead of failing if the list is empty.
        const QString chosen = dialog.selectedFiles().value(0);
        const QString refusal = Refusal(chosen, request.MustBeWritable);
        if (refusal.isEmpty())
            return chosen;
        // The same dialog object is run again, so the user goes on from the last choice.
        QMessageBox::warning(&dialog, request.Title, refusal);
    }
    return {};
}
