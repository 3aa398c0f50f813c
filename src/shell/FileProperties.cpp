// The Properties dialog, opened from the main window, and what its OK changes there.
#include "MainForm.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

#include "activity/ActivityDB.h"
#include "shell/ProgramSettings.h"
#include "shell/PropertiesForm.h"

void TMainForm::FilePropertiesItemClick()
{
    bool databasePathChanged = false;
    {
        TPropertiesForm properties(this);
        properties.SetMonitorsOpen(!Monitors().isEmpty());
        databasePathChanged = properties.exec() == QDialog::Accepted && properties.DatabasePathChanged();
    }
    SpeedBar->setVisible(!ProgramSettings.HideToolbar);
    Panel1->setVisible(!ProgramSettings.HideStatusbar);
    // The client area may have changed height: lay it out now so the icons go to its bottom.
    centralWidget()->layout()->activate();
    WindowArrange();
    if (!databasePathChanged)
        return;
    DatabaseOpen = Database.Reopen(ProgramSettings.DatabaseDir);
    if (!DatabaseOpen)
        QMessageBox::critical(this, "Error", "Unable to open activity database!");
}
