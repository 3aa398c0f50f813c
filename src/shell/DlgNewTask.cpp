/*
 * Asks for a task number and a monitor type, and closes with OK only when both the text and the
 * caller's check allow the number. Each change of the text updates FTaskNum and the OK button; the
 * check for a task already monitored waits until OK is clicked. An entry refused at either point
 * goes through ResetTaskNum, which puts "(none)" back for the user to overwrite. FTaskNum is -1
 * whenever there is no usable number.
 */
#include "DlgNewTask.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <utility>

#include "monitors/MonitorTypes.h"
#include "monitors/MonitorWindow.h"
#include "shell/Scaling.h"
#include "shell/TaskNumberText.h"

// Outlives the dialog: OKButtonClick stores the accepted type here and FormCreate preselects it
// the next time. Cancel leaves it unchanged.
std::int16_t LastNewMonitorType = StandardMonitorType;

namespace {

const QString NoTaskText = QStringLiteral("(none)");

} // namespace

// FormCreate runs last because it needs the finished controls, and its first ResetTaskNum already
// sends textChanged to the connected handler.
TDlgNewTask::TDlgNewTask(std::function<bool(std::int16_t)> validateNewTask, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ValidateNewTask(std::move(validateNewTask))
{
    setWindowTitle(tr("New Task Monitor"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    BuildTaskNumber();
    BuildTaskHint();
    BuildTaskType();
    BuildButtons();
    connect(EdtTaskNum, &QLineEdit::textChanged, this, &TDlgNewTask::EdtTaskNumChange);
    connect(OKButton, &QPushButton::clicked, this, &TDlgNewTask::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TDlgNewTask::BuildTaskNumber()
{
    auto* label = new QLabel(tr("Task &number:"), this);
    label->setObjectName("LblTaskNum");
    label->setGeometry(ScaledRect(8, 8, 113, 25));
    EdtTaskNum = new QLineEdit(this);
    EdtTaskNum->setObjectName("EdtTaskNum");
    EdtTaskNum->setGeometry(ScaledRect(128, 8, 49, 21));
    // The label's shortcut, Alt+N, moves the focus to its buddy, the number field.
    label->setBuddy(EdtTaskNum);
}

void TDlgNewTask::BuildTaskHint()
{
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(ScaledRect(8, 40, 257, 33));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    auto* hint = new QLabel(tr("Please specify a task number (0-255) to monitor."), panel);
    hint->setObjectName("LblTaskHint");
    hint->setWordWrap(true);
    // The dialog's bold font is passed on to its children, so the hint has to turn it off for
    // itself.
    QFont regular = hint->font();
    regular.setBold(false);
    hint->setFont(regular);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(Scaled(4), 0, Scaled(4), 0);
    layout->addWidget(hint);
}

void TDlgNewTask::BuildTaskType()
{
    auto* box = new QGroupBox(tr("Monitor &type"), this);
    box->setObjectName("grpTaskType");
    box->setGeometry(ScaledRect(8, 88, 257, 97));
    SetHint(*box, tr("The type of monitor you want to create"));
    grpTaskType = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    // The longest item needs nearly the whole width in a bold desktop font.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(Scaled(6), margins.top(), Scaled(4), margins.bottom());
    const QString items[] = {tr("&Standard"), tr("Sim&ple (large message window)"), tr("Traffic &light")};
    for (int id = 0; id < 3; ++id) {
        auto* item = new QRadioButton(items[id], box);
        // The ids 0 to 2 double as monitor types: FormCreate finds a button by its type, and
        // ChosenMonitorType reads the checked id back as one. The order of the items must
        // therefore stay in step with the type constants.
        grpTaskType->addButton(item, id);
        layout->addWidget(item);
    }
}

void TDlgNewTask::BuildButtons()
{
    OKButton = new QPushButton(tr("&OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(ScaledRect(272, 8, 89, 25));
    // Enter presses OK from the number field too, but only while the button is enabled.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("&Cancel"), this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(ScaledRect(272, 40, 89, 25));
}

void TDlgNewTask::FormCreate()
{
    setFixedSize(ScaledSize(367, 192));
    // At most three typed characters. QLineEdit's own limit would also cut the "(none)" the
    // field shows; as that text is no valid input, the edit after it always goes through.
    EdtTaskNum->setValidator(new QRegularExpressionValidator(QRegularExpression(".{0,3}"), EdtTaskNum));
    ResetTaskNum();
    // button() returns null for an id that no button has, so an unknown type left in
    // LastNewMonitorType must become the standard one before the call below.
    const int preselected = LastNewMonitorType == SimpleMonitorType || LastNewMonitorType == TrafficLightMonitorType
                                ? LastNewMonitorType
                                : StandardMonitorType;
    grpTaskType->button(preselected)->setChecked(true);
    EdtTaskNum->setFocus();
}

void TDlgNewTask::EdtTaskNumChange(const QString& text)
{
    // A negative result means that the text is no task number. The field then falls back to
    // "(none)" at once, so a wrong entry does not stay there to be corrected.
    FTaskNum = TaskNumberFromText(text.toStdString());
    if (FTaskNum >= 0)
        OKButton->setEnabled(true);
    else
        ResetTaskNum();
}

void TDlgNewTask::OKButtonClick()
{
    if (FTaskNum >= 0) {
        // The number can be valid and still be refused because an open monitor watches that task.
        // The user then gets a message and an empty choice, and the dialog stays open.
        if (ValidateNewTask(FTaskNum)) {
            // The type and the remembered default are set before accept, so both are ready when
            // the caller goes on.
            FMonitorType = ChosenMonitorType();
            LastNewMonitorType = FMonitorType;
            accept();
            return;
        }
        QMessageBox::critical(this, tr("Error"), tr("The specified task is already being monitored!"));
    }
    ResetTaskNum();
    EdtTaskNum->setFocus();
}

// The whole text stays selected so that the next key typed replaces it.
void TDlgNewTask::ResetTaskNum()
{
    FTaskNum = -1;
    OKButton->setEnabled(false);
    // Changing the text sends textChanged, so EdtTaskNumChange runs and calls this method again,
    // as "(none)" is no task number. The second call sets the same text, which sends no signal,
    // and the nesting ends there.
    EdtTaskNum->setText(NoTaskText);
    EdtTaskNum->selectAll();
}

std::int16_t TDlgNewTask::ChosenMonitorType() const
{
    // checkedId is -1 when no button is checked; that too ends as the standard type.
    const int id = grpTaskType->checkedId();
    return id == SimpleMonitorType || id == TrafficLightMonitorType ? static_cast<std::int16_t>(id)
                                                                    : StandardMonitorType;
}
