#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <cmath>

#include "shell/MainForm.h"
#include "shell/MainTitle.h"
#include "shell/Scaling.h"
#include "shell/SingleInstance.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        ScreenPixelsPerInch = static_cast<std::int16_t>(std::lround(screen->logicalDotsPerInch()));

    TSingleInstance instance(InstanceServerName());
    if (instance.ActivatePreviousInstance())
        return 0;

    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setWindowIcon(QIcon(":/icons/app.svg"));
    TMainForm form;
    QObject::connect(&instance, &TSingleInstance::ActivationRequested, &form, [&form] { BringToFront(form); });
    form.show();
    QApplication::exec();
    return 0;
}
