#pragma once

#include <QListWidget>
#include <QString>

// A monitor's message list: it keeps the newest lines, and the newest line is the one
// selected and current, whatever the user selected before.
class TMessageListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int MaxLines = 200;
    // Long lines can be scrolled to at least this far.
    static constexpr int ScrollWidth = 1000;

    explicit TMessageListBox(QWidget* parent = nullptr);

    // Appends the line, then ShowNewestLine.
    void AppendLine(const QString& line);
    void DropLastLine();
    // Drops the oldest lines beyond MaxLines and selects and scrolls to the newest alone.
    void ShowNewestLine();
    // Both scroll bars stay visible from now on, greyed while there is nothing to scroll.
    void ResetLook();
    // The selected lines, or all lines when none is selected, in list order, each ended by
    // CR LF; empty for an empty list.
    [[nodiscard]] QString ChosenLinesText() const;
    // Puts ChosenLinesText on the clipboard as plain text; an empty list leaves it alone.
    void CopyChosenLines() const;

private:
    void GreyWhenIdle(QScrollBar* bar);
};
