#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

#include "common/ProgramState.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

// "New Task Monitor": asks for a task number 0 to 255 and a task monitor type.
class TDlgNewTask : public QDialog {
    Q_OBJECT

public:
    // `validateNewTask` answers whether no open monitor watches the task yet.
    explicit TDlgNewTask(std::function<bool(std::int16_t)> validateNewTask, QWidget* parent = nullptr);

    // After the dialog closed with OK: the task (-1 while the entry is not valid) and the type.
    [[nodiscard]] std::int16_t TaskNum() const { return FTaskNum; }
    [[nodiscard]] std::int16_t MonitorType() const { return FMonitorType; }

private:
    void BuildTaskNumber();
    void BuildTaskHint();
    void BuildTaskType();
    void BuildButtons();
    void FormCreate();
    void EdtTaskNumChange(const QString& text);
    void OKButtonClick();
    void ResetTaskNum();
    [[nodiscard]] std::int16_t ChosenMonitorType() const;

    std::function<bool(std::int16_t)> ValidateNewTask;
    std::int16_t FTaskNum = -1;
    std::int16_t FMonitorType = 0;
    QLineEdit* EdtTaskNum = nullptr;
    QButtonGroup* grpTaskType = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
