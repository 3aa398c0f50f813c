#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program started for a measurement, with its own environment; its standard output can
// be read through OutputFd. Ended (SIGTERM) and reaped when it goes out of scope.
class TChildProcess {
public:
    TChildProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& environment, bool readOutput = false);
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    [[nodiscard]] pid_t Pid() const { return FPid; }
    // The first line of its standard output, waiting for it; empty at end of output.
    [[nodiscard]] std::string ReadLine();
    [[nodiscard]] bool Running();
    // Its exit code once it ended (-1 when a signal ended it).
    [[nodiscard]] int Wait();

private:
    pid_t FPid = -1;
    int OutputFd = -1;
    bool Reaped = false;
};

// What /proc says about a running process.
struct TProcessFigures {
    double CpuSeconds = 0;
    double ResidentKilobytes = 0;
    double PeakKilobytes = 0;
};
[[nodiscard]] TProcessFigures ProbeProcess(pid_t pid);

// This process's environment with the given "NAME=value" entries replacing or added.
[[nodiscard]] std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries);
