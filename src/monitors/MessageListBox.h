#pragma once

#include <QListWidget>
#include <QString>

// A monitor's message list: it keeps the newest lines, and the newest line is the one
// selected and current, whatever the user selected before.
class TMessageListBox : public QListWidget {
    Q_OBJECT

public:
    static constexpr int MaxLines = 200;
    // Every line is this wide: the list scrolls this far and no further.
    static constexpr int ScrollWidth = 1000;

    explicit TMessageListBox(QWidget* parent = nullptr);

    // Lines appended while a batch is open are shown together when it closes: one trim,
    // selection and scroll for all of a tick's lines rather than one for each.
    class TLineBatch {
    public:
        explicit TLineBatch(TMessageListBox& list);
        ~TLineBatch();
        TLineBatch(const TLineBatch&) = delete;
        TLineBatch& operator=(const TLineBatch&) = delete;

    private:
        TMessageListBox& List;
    };

    // Appends the line, then ShowNewestLine (at the end of an open batch).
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

    int OpenBatches = 0;
    bool LinesPending = false;
};
