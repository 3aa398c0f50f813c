/*
 * Turns SIGTERM into a call from the event loop: the handler writes one byte into a socket pair,
 * and a notifier on the other end reads it and runs the action.
 */
#include "TerminationSignal.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Written by the handler, read by the event loop.
int WakeUp[2] = {-1, -1};

void Wake(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(WakeUp[0], &byte, 1);
}

} // namespace

void OnTermination(QObject& context, std::function<void()> action)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, WakeUp) != 0)
        return;
    auto* notifier = new QSocketNotifier(WakeUp[1], QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context, [action = std::move(action)] {
        char byte = 0;
        // The byte has to be taken out, or the notifier would fire again at once.
        [[maybe_unused]] const ssize_t read = ::read(WakeUp[1], &byte, 1);
        action();
    });
    // The handler is installed last, when the socket it writes to exists.
    struct sigaction handling {};
    handling.sa_handler = Wake;
    sigemptyset(&handling.sa_mask);
    handling.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &handling, nullptr);
}
