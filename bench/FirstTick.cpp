// The monitor program up to the end of its first tick: prints "ticked" then and ends, so
// that the bench can time a start from outside the process.

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "shell/ApplicationSetup.h"
#include "shell/MainForm.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetUpApplication();
    TMainForm form;
    // Connected after the window's own slot, so this runs when the tick's work is done.
    QObject::connect(form.findChild<QTimer*>("Timer1"), &QTimer::timeout, &form, [] {
        std::puts("ticked");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    form.show();
    return QApplication::exec();
}
