#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <vector>

// While it lives, answers every message box that opens with Escape and notes what it said;
// unlike a one-shot wait it leaves nothing behind when no box comes.
class TMessageBoxWatch {
public:
    struct TSeen {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
    };

    TMessageBoxWatch();

    [[nodiscard]] const std::vector<TSeen>& Seen() const { return FSeen; }
    // The text of the only box seen; empty when none came, marked when there were more.
    [[nodiscard]] QString OnlyText() const;

private:
    void AnswerOpenBox();

    QTimer Poll;
    std::vector<TSeen> FSeen;
};
