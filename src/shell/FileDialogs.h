#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the program asks of a file dialog. `Filter` is in Qt's form: "Name (*.EXT)", with
// ";;" between filters.
struct TFileDialogRequest {
    enum class TMode { Open, Save };

    TMode Mode = TMode::Open;
    QString Title;
    QString Filter;
    QString DefaultSuffix;
    QString Folder;
    QString FileName;
    // Profiles are saved where they were opened from; a file that is only read need not be writable.
    bool MustBeWritable = true;
};

// Asks the user for a file: the name chosen, or empty when the user cancels.
using TFileDialog = std::function<QString(QWidget* parent, const TFileDialogRequest& request)>;

// The desktop's file dialog. Open takes only an existing file, Save asks before replacing
// one; unless told otherwise, neither takes a read-only file or a file in a folder that
// cannot be written.
QString ExecFileDialog(QWidget* parent, const TFileDialogRequest& request);
