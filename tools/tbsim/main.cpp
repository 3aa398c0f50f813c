/*
 * Turns SIGINT and SIGTERM into a flag that RunSimulation receives with the arguments and streams;
 * its result is the exit status.
 */
#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "SimRun.h"

namespace {

volatile std::sig_atomic_t StopRequested = 0;

void RequestStop(int)
{
    // Little more than setting such a flag is allowed inside a signal handler.
    StopRequested = 1;
}

// Without SA_RESTART, so a wait for Enter ends at once.
void CatchInterrupts()
{
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    CatchInterrupts();
    // The range skips the program name, so argc must be at least 1.
    return RunSimulation(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr,
                         StopRequested);
}
