#include <QApplication>

#include "shell/ApplicationSetup.h"
#include "shell/MainForm.h"
#include "shell/SingleInstance.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TSingleInstance instance(InstanceServerName());
    if (instance.ActivatePreviousInstance())
        return 0;

    SetUpApplication();
    TMainForm form;
    QObject::connect(&instance, &TSingleInstance::ActivationRequested, &form, [&form] { BringToFront(form); });
    form.show();
    QApplication::exec();
    return 0;
}
