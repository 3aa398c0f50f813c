/*
 * Starts programs for a measurement and reads their processor time and memory from /proc. A child
 * is forked with a prepared argument list and environment, and its output goes either to a pipe or
 * to /dev/null. The Reaped flag ties waiting, polling and destruction together, so that the
 * destructor does not signal a process already collected. Probing needs only a process id, so it
 * also works for processes started by other means.
 */
#include "ProcessProbe.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/RunProcess.h"

extern char** environ;

namespace {

// Matching the key with its colon at the start of the line keeps a longer key from passing for a
// shorter one. stod skips the blanks before the number and stops at the unit after it.
double StatusKilobytes(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1));
    throw std::runtime_error("no " + key + " for process " + std::to_string(pid));
}

} // namespace

TChildProcess::TChildProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& environment, bool readOutput)
{
    // O_CLOEXEC keeps the original pipe ends out of the started program; the copy that dup2 makes
    // on standard output does not inherit the flag and stays open.
    int pipeFds[2] = {-1, -1};
    if (readOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for " + program);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environment;
    // Built before the fork, because the child of a threaded process should not allocate memory
    // between fork and exec.
    std::vector<char*> argPointers = ExecPointers(argv);
    std::vector<char*> envPointers = ExecPointers(env);
    FPid = ::fork();
    if (FPid == 0) {
        const int out = readOutput ? pipeFds[1] : ::open("/dev/null", O_WRONLY);
        ::dup2(out, STDOUT_FILENO);
        ::execve(program.c_str(), argPointers.data(), envPointers.data());
        ::_exit(127);
    }
    // The parent has to give up its write end, or ReadLine would never see the end of output after
    // the child exits.
    if (readOutput) {
        ::close(pipeFds[1]);
        OutputFd = pipeFds[0];
    }
    if (FPid < 0)
        throw std::runtime_error("cannot start " + program);
}

TChildProcess::~TChildProcess()
{
    if (OutputFd >= 0)
        ::close(OutputFd);
    // Once reaped, the id may belong to another process, so it must not be signalled. Otherwise
    // the wait lasts until the child really ends.
    if (!Reaped) {
        ::kill(FPid, SIGTERM);
        ::waitpid(FPid, nullptr, 0);
    }
}

bool TChildProcess::Running()
{
    // With WNOHANG, waitpid answers 0 while the child runs and its id once it has ended, which
    // also reaps it.
    if (!Reaped && ::waitpid(FPid, nullptr, WNOHANG) == FPid)
        Reaped = true;
    return !Reaped;
}

int TChildProcess::Wait()
{
    const int code = WaitProcess(FPid);
    Reaped = true;
    return code;
}

std::string TChildProcess::ReadLine()
{
    std::string line;
    char c = 0;
    // Reading byte by byte leaves whatever follows the newline in the pipe for the next call. An
    // empty line and the end of output both give an empty string.
    while (::read(OutputFd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

TProcessFigures ProbeProcess(pid_t pid)
{
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The fields after the command name, which may hold blanks, start with the state (3rd).
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double userTicks = 0, systemTicks = 0;
    // Counting starts at 3 because the stream begins at the state field; 14 and 15 are user and
    // system time in clock ticks. At 100 ticks per second, 150 and 50 make 2.0 seconds.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            userTicks = std::stod(field);
        if (number == 15)
            systemTicks = std::stod(field);
    }
    const double ticksPerSecond = static_cast<double>(::sysconf(_SC_CLK_TCK));
    return {(userTicks + systemTicks) / ticksPerSecond, StatusKilobytes(pid, "VmRSS"), StatusKilobytes(pid, "VmHWM")};
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // The name keeps its "=", so a given "TASK=7" replaces an inherited "TASK=3" but leaves
        // "TASKS=1" alone.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& added : entries)
            replaced = replaced || added.rfind(name, 0) == 0;
        if (!replaced)
            environment.push_back(text);
    }
    environment.insert(environment.end(), entries.begin(), entries.end());
    return environment;
}
