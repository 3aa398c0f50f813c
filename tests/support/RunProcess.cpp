#include "support/RunProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t Spawn(const std::string& program, std::vector<std::string> args, std::vector<std::string> environment,
            posix_spawn_file_actions_t& actions)
{
    args.insert(args.begin(), program);
    auto argv = ExecPointers(args);
    auto envp = ExecPointers(environment);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

// Both ends of a pipe, closed when it goes; -1 once an end is closed.
struct TPipe {
    int Read = -1;
    int Write = -1;

    // Closed on exec, so that a child another thread starts meanwhile holds no end of it and
    // cannot keep this child's output open after this child has ended.
    TPipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot create a pipe");
        Read = ends[0];
        Write = ends[1];
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    ~TPipe()
    {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() { CloseEnd(Read); }
    void CloseWrite() { CloseEnd(Write); }

private:
    static void CloseEnd(int& end)
    {
        if (end >= 0)
            close(end);
        end = -1;
    }
};

// Reads two pipes at once until both end, so a child that fills one is never stuck.
void ReadBoth(int first, std::string& firstText, int second, std::string& secondText)
{
    pollfd ends[2] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
    std::string* texts[2] = {&firstText, &secondText};
    char buffer[4096];
    int open = 2;
    while (open > 0) {
        if (poll(ends, 2, -1) < 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0)
                continue;
            const ssize_t n = read(ends[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            ends[i].fd = -1;
            --open;
        }
    }
}

} // namespace

TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment, const std::string& input)
{
    TPipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.Read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.Write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.Write, STDERR_FILENO);
    for (const TPipe* pipe : {&in, &out, &err}) {
        posix_spawn_file_actions_addclose(&actions, pipe->Read);
        posix_spawn_file_actions_addclose(&actions, pipe->Write);
    }
    const pid_t pid = Spawn(program, args, environment, actions);
    posix_spawn_file_actions_destroy(&actions);
    out.CloseWrite();
    err.CloseWrite();
    // Small inputs only: they fit the pipe, so the write cannot wait for the child's output.
    // Our read end stays open meanwhile, so a child that ends without reading raises no SIGPIPE.
    if (!input.empty() && write(in.Write, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("cannot pass the input to " + program);
    in.CloseWrite();
    in.CloseRead();

    TProcessResult result;
    ReadBoth(out.Read, result.Output, err.Read, result.Errors);
    result.ExitCode = WaitProcess(pid);
    return result;
}

std::vector<pid_t> StartTogether(int count, const std::string& program, std::vector<std::string> args,
                                 std::vector<std::string> environment)
{
    args.insert(args.begin(), program);
    auto argv = ExecPointers(args);
    auto envp = ExecPointers(environment);
    int gate[2];
    if (pipe2(gate, O_CLOEXEC) != 0)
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

std::vector<char*> ExecPointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}
