#include <QAction>
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/ApplicationSetup.h"
#include "shell/CommandLineInfo.h"
#include "shell/MainForm.h"
#include "shell/SingleInstance.h"
#include "shell/TerminationSignal.h"

int main(int argc, char* argv[])
{
    // Answered before Qt starts: no display is needed and no running copy is asked.
    if (const auto info = CommandLineInfo(std::vector<std::string>(argv + 1, argv + argc))) {
        std::fputs(info->c_str(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    TSingleInstance instance(InstanceServerName());
    if (instance.ActivatePreviousInstance())
        return 0;

    SetUpApplication();
    TMainForm form;
    QObject::connect(&instance, &TSingleInstance::ActivationRequested, &form, [&form] {
        // Also a window hidden to the tray.
        form.show();
        BringToFront(form);
    });
    // Ends the program as its Exit command does, also with the window hidden to the tray.
    OnTermination(form, [&form] { form.findChild<QAction*>("FileExitItem")->trigger(); });
    form.show();
    QApplication::exec();
    return 0;
}
