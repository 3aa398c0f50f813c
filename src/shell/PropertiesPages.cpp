// The pages of the Properties dialog's notebook.
#include "PropertiesForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "monitors/MonitorWindow.h"
#include "shell/AlertsPage.h"
#include "shell/Scaling.h"

namespace {

// Bounds only what is typed into the database path; a longer folder already stored is still shown
// whole.
constexpr int DatabaseFolderLimit = 128;
constexpr int FieldHeight = 21;
// Positions are given before ScaledRect is applied. The button spans 311 to 336, just inside the
// right edge of a heading, which starts at 8 and ends at 8 + 329 = 337.
constexpr int BrowseButtonLeft = 311;
constexpr int LineWidth = 329;

// A label whose key leads to a button: Qt's buddy would press the button, the user only
// asked to go there.
class TFocusOnlyBuddy : public QObject {
public:
    // The label becomes the filter's parent, so the filter lives as long as the label and nobody
    // has to keep a pointer to it.
    explicit TFocusOnlyBuddy(QLabel& label) : QObject(&label) { label.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Everything but the label's own key passes through untouched, painting included.
        if (event->type() != QEvent::Shortcut)
            return false;
        // The cast holds because the constructor installs the filter on a QLabel and nowhere else.
        // The label needs its buddy before its key can be pressed, since buddy() is used
        // unchecked.
        static_cast<QLabel*>(watched)->buddy()->setFocus(Qt::ShortcutFocusReason);
        // Reporting the event as handled keeps it from QLabel, whose own handling would click the
        // button.
        return true;
    }
};

QLabel* AddLabel(QWidget& page, const char* name, QRect place, const char* caption)
{
    auto* label = new QLabel(caption, &page);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

QLabel* AddHeading(QWidget& page, const char* name, const char* caption)
{
    return AddLabel(page, name, ScaledRect(8, 12, LineWidth, 16), caption);
}

// Typing stops at `limit` characters; unlike QLineEdit's own limit this never cuts a
// longer text put in whole, such as a folder read from the settings.
void LimitTyping(QLineEdit& field, int limit)
{
    // The validator matches against the whole text, so the pattern needs no anchors: with a limit
    // of 128 it becomes .{0,128}, and a 129th typed character is refused.
    const QRegularExpression upToLimit(QStringLiteral(".{0,%1}").arg(limit));
    field.setValidator(new QRegularExpressionValidator(upToLimit, &field));
}

// The width follows from `left`, so fields at different indents end at the same place: 311 - 6 - 8
// = 297 wide at 8 and 289 wide at 16, both ending at 305.
QLineEdit* AddField(QWidget& page, const char* name, int left, int top, const char* hint)
{
    auto* field = new QLineEdit(&page);
    field->setObjectName(name);
    // Up to the browse button that follows every field.
    field->setGeometry(ScaledRect(left, top, BrowseButtonLeft - 6 - left, FieldHeight));
    SetHint(*field, hint);
    return field;
}

// Give it the same `top` as its field; the shared FieldHeight then lines the two up.
QPushButton* AddBrowseButton(QWidget& page, const char* name, int top)
{
    auto* button = new QPushButton("...", &page);
    button->setObjectName(name);
    button->setGeometry(ScaledRect(BrowseButtonLeft, top, 25, FieldHeight));
    return button;
}

// The right edge stays at 337 whatever the indent: a box at 8 is 329 wide, one at 16 is 321.
// Without a hint SetHint is not called at all.
QCheckBox* AddCheckBox(QWidget& page, const char* name, int left, int top, const char* caption,
                       const char* hint = "")
{
    auto* box = new QCheckBox(caption, &page);
    box->setObjectName(name);
    box->setGeometry(ScaledRect(left, top, LineWidth + 8 - left, 17));
    if (*hint)
        SetHint(*box, hint);
    return box;
}

} // namespace

// Fills the form's control pointers, which are null until then, so whatever reads or connects the
// controls has to run afterwards. The pages are created without a parent; addTab hands each to the
// tab widget, which then owns it. The order of the calls is the order of the tabs.
void TPropertiesForm::BuildNotebook()
{
    nbMonitors = new QTabWidget(this);
    nbMonitors->setObjectName("nbMonitors");
    nbMonitors->setGeometry(ScaledRect(8, 8, 353, 250));
    nbMonitors->addTab(BuildGeneralPage(), "&General");
    nbMonitors->addTab(BuildWindowPage(), "&Window settings");
    nbMonitors->addTab(BuildAllMonitorsPage(), "&All monitors");
    nbMonitors->addTab(BuildStandardPage(), "Standar&d");
    nbMonitors->addTab(BuildNoDefaultsPage("lblSimpleHeading", "Defaults for new simple monitors:", "lblSimpleNoTxt"),
                       "S&imple");
    nbMonitors->addTab(
        BuildNoDefaultsPage("lblTrafficHeading", "Defaults for new traffic light monitors:", "lblTrafficNoTxt"),
        "Traffic &light");
    nbMonitors->addTab(BuildHistoryPage(), "Histor&y");
    // The form keeps this pointer to reach the page later, but the tab widget owns it.
    nbMonitors->addTab(AlertsPage = new TAlertsPage, "Ale&rts");
}

QWidget* TPropertiesForm::BuildGeneralPage()
{
    auto* page = new QWidget;
    lblDBPath = AddLabel(*page, "lblDBPath", ScaledRect(8, 12, 200, 16), "&Database path:");
    CfgDBPathField = AddField(*page, "CfgDBPathField", 8, 30, "Directory where activity database is located");
    LimitTyping(*CfgDBPathField, DatabaseFolderLimit);
    lblDBPath->setBuddy(CfgDBPathField);
    btnDBPathBrowse = AddBrowseButton(*page, "btnDBPathBrowse", 30);

    // The object name ChkBoxDefProf belongs to a label here, not to a check box.
    QLabel* profileLabel = AddLabel(*page, "ChkBoxDefProf", ScaledRect(8, 68, 200, 16), "Default pro&file");
    CfgDefProfileField = AddField(*page, "CfgDefProfileField", 8, 86, "Default profile to be loaded at startup");
    CfgDefProfileField->setReadOnly(true);
    // A disabled field cannot take the focus, so the label's key has to lead to the browse button
    // instead.
    CfgDefProfileField->setEnabled(false);
    btnDefProfileBrowse = AddBrowseButton(*page, "btnDefProfileBrowse", 86);
    profileLabel->setBuddy(btnDefProfileBrowse);
    new TFocusOnlyBuddy(*profileLabel);
    // The hint spells out the five seconds of DefaultReopenInterval as plain text; a change there
    // has to be repeated here.
    ChkAutoReopen = AddCheckBox(*page, "ChkAutoReopen", 8, 124, "Reopen the database when it comes back",
                                "Try to open a database that failed again every 5 seconds");
    return page;
}

QWidget* TPropertiesForm::BuildWindowPage()
{
    auto* page = new QWidget;
    ChkRestPos = AddCheckBox(*page, "ChkRestPos", 8, 12, "Restore program's window &position");
    ChkRestSize = AddCheckBox(*page, "ChkRestSize", 8, 36, "Restore program's window &size");
    ChkHideToolbar = AddCheckBox(*page, "ChkHideToolbar", 8, 72, "Hide &tool bar",
                                 "Disable the toolbar displayed below the program menu");
    ChkHideStatusbar = AddCheckBox(*page, "ChkHideStatusbar", 8, 96, "Hide status &bar",
                                   "Hide the status bar displayed at the bottom of the program window");
    return page;
}

QWidget* TPropertiesForm::BuildAllMonitorsPage()
{
    auto* page = new QWidget;
    AddHeading(*page, "lblAllHeading", "Defaults for new monitors:");
    ChkBoxMini =
        AddCheckBox(*page, "ChkBoxMini", 16, 36, "Create new monitors minimi&zed", "Minimize new task monitors");
    auto* box = new QGroupBox("Monitor t&ype", page);
    box->setObjectName("grpAllMonDefType");
    box->setGeometry(ScaledRect(16, 64, LineWidth - 8, 89));
    SetHint(*box, "The default type when new monitors are created");
    // The group draws nothing; it makes the buttons exclusive and gives them their numbers. No
    // button is checked here, so checkedId() is -1 until one is.
    grpAllMonDefType = new QButtonGroup(box);
    auto* items = new QVBoxLayout(box);
    // The position of a caption is the id of its button: 0 Standard, 1 Simple, 2 Traffic light.
    // Reordering them changes what a stored or read id means.
    const char* captions[] = {"Standard", "Simple (large message window)", "Traffic light"};
    for (int type = 0; type < 3; ++type) {
        auto* item = new QRadioButton(captions[type], box);
        grpAllMonDefType->addButton(item, type);
        // The layout places the buttons inside the box, so they need no ScaledRect of their own.
        items->addWidget(item);
    }
    return page;
}

QWidget* TPropertiesForm::BuildStandardPage()
{
    auto* page = new QWidget;
    AddHeading(*page, "lnlStandardHeading", "Defaults for new standard monitors:");
    ChkBoxVerbose =
        AddCheckBox(*page, "ChkBoxVerbose", 16, 36, "&Verbose", "Enable verbose display for new task monitors");
    ChkBoxSession = AddCheckBox(*page, "ChkBoxSession", 16, 60, "Sessio&n", "Show session section in verbose view");
    return page;
}

// Serves both the simple and the traffic light page, so the object names come from the caller to
// keep the labels distinct. The form keeps no pointers, as there is nothing to read back.
QWidget* TPropertiesForm::BuildNoDefaultsPage(const char* headingName, const char* heading, const char* textName)
{
    auto* page = new QWidget;
    AddHeading(*page, headingName, heading);
    QLabel* text = AddLabel(*page, textName, ScaledRect(8, 80, LineWidth, 33),
                            "No default settings apply to monitors of this type");
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    return page;
}

QWidget* TPropertiesForm::BuildHistoryPage()
{
    auto* page = new QWidget;
    AddHeading(*page, "lblHistoryHeading", "Defaults for history monitors:");
    QLabel* label = AddLabel(*page, "lblHistPath", ScaledRect(16, 40, 200, 16), "Default histo&ry path:");
    edtDefHistPath = AddField(*page, "edtDefHistPath", 16, 58, "The default path for *.HIS (mail history) files");
    // The buddy is an enabled field, so Qt's own handling of the key is enough and no
    // TFocusOnlyBuddy is needed.
    label->setBuddy(edtDefHistPath);
    btnHistPathBrowser = AddBrowseButton(*page, "btnHistPathBrowser", 58);
    return page;
}
