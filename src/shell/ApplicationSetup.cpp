#include "ApplicationSetup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QScreen>
#include <cmath>

#include "shell/MainWindowTexts.h"
#include "shell/Scaling.h"

void SetUpApplication()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        ScreenPixelsPerInch = static_cast<std::int16_t>(std::lround(screen->logicalDotsPerInch()));
    FontWidthPercent = MeasureFontWidthPercent(QApplication::font());
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setWindowIcon(QIcon(":/icons/app.svg"));
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmo"));
}
