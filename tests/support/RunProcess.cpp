#include "support/RunProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

pid_t Spawn(const std::string& program, std::vector<std::string> args, std::vector<std::string> environment,
            posix_spawn_file_actions_t& actions)
{
    args.insert(args.begin(), program);
    auto argv = Pointers(args);
    auto envp = Pointers(environment);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

} // namespace

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("cannot create a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const pid_t pid = Spawn(program, args, environment, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);

    TProcessResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.Output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    result.ExitCode = WaitProcess(pid);
    return result;
}

std::vector<pid_t> StartTogether(int count, const std::string& program, std::vector<std::string> args,
                                 std::vector<std::string> environment)
{
    args.insert(args.begin(), program);
    auto argv = Pointers(args);
    auto envp = Pointers(environment);
    int gate[2];
    if (pipe(gate) != 0)
        throw std::runtime_error("cannot create a pipe");
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            close(gate[1]);
            char byte;
            while (read(gate[0], &byte, 1) < 0)
                ;
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        pids.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]); // every child's read ends now
    return pids;
}

int WaitProcess(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        ;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
