/*
 * Starts the share's server as a child process and drives it over one socket pair, which the child
 * sees as its standard input and output. The constructor records why a mount failed instead of
 * throwing, except when no socket pair can be made. Afterwards each command is one byte followed
 * by an answer of known size, so two threads must not ask at once.
 */
#include "support/FreezableShare.h"

#include <cstdint>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/PrivateMounts.h"
#include "support/RunProcess.h"

extern char** environ;

namespace {

// The server's first line: "ok", or why it could not mount.
std::string FirstLine(int channel)
{
    std::string line;
    pollfd watched{channel, POLLIN, 0};
    char c = 0;
    // Single-byte reads leave everything after the newline in the channel for Ask. Each wait lasts
    // at most 10 seconds; a timeout or a closed channel returns what has come so far.
    while (::poll(&watched, 1, 10000) == 1 && ::read(channel, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

} // namespace

TFreezableShare::TFreezableShare(const std::filesystem::path& folder, const std::filesystem::path& mountPoint)
{
    if (const std::optional<std::string> reason = Unavailable()) {
        FFailure = *reason;
        return;
    }
    // The namespace has to be entered before the server is spawned, so that the child inherits it
    // and its mount is visible here.
    if (!PrivateMounts()) {
        FFailure = "no mount namespace of this process's own (unshare needs CAP_SYS_ADMIN)";
        return;
    }
    std::filesystem::create_directories(mountPoint);
    int ends[2];
    // Close-on-exec keeps both original ends out of the child, while the copies made by dup2
    // survive. If the child held this side's end, it would never see the end of its commands.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error("cannot create a socket pair");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::vector<std::string> args = {FREEZABLE_SHARE_PATH, folder.string(), mountPoint.string()};
    auto argv = ExecPointers(args);
    const int spawned = posix_spawn(&Server, FREEZABLE_SHARE_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    // With the child's end closed here, a server that dies reads as end of file, and FirstLine
    // returns an empty line.
    Channel = ends[0];
    if (spawned != 0) {
        // Keeps the destructor from waiting for a child that was never started.
        Server = -1;
        FFailure = "cannot start " FREEZABLE_SHARE_PATH;
        return;
    }
    const std::string line = FirstLine(Channel);
    FMounted = line == "ok";
    if (!FMounted)
        FFailure = line.empty() ? "the share's server ended before it mounted" : line;
}

// The end of its commands makes the server thaw, unmount and end.
TFreezableShare::~TFreezableShare()
{
    if (Channel != -1)
        ::close(Channel);
    // The channel must be closed before this wait, since the server ends only when its input does.
    if (Server > 0)
        WaitProcess(Server);
}

std::optional<std::string> TFreezableShare::Unavailable()
{
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        // A fresh machine may not have loaded the module, or may lack the device node.
        if (std::system("modprobe fuse >/dev/null 2>&1") != 0 || ::access("/dev/fuse", F_OK) != 0)
            ::mknod("/dev/fuse", S_IFCHR | 0666, makedev(10, 229));
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return "FUSE is not available on this machine: no usable /dev/fuse, even after modprobe fuse";
    return std::nullopt;
}

bool TFreezableShare::Mounted() const
{
    return FMounted;
}

const std::string& TFreezableShare::Failure() const
{
    return FFailure;
}

void TFreezableShare::Ask(char command, void* answer, std::size_t size) const
{
    // MSG_NOSIGNAL makes a dead server an error here instead of a SIGPIPE that would end the test
    // program.
    if (::send(Channel, &command, 1, MSG_NOSIGNAL) != 1)
        throw std::runtime_error("the freezable share's server is gone");
    auto* bytes = static_cast<char*>(answer);
    // A stream may deliver an answer in pieces: 8 bytes that come as 3 and 5 take two rounds.
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = ::read(Channel, bytes + got, size - got);
        if (n <= 0)
            throw std::runtime_error("the freezable share's server did not answer");
        got += static_cast<std::size_t>(n);
    }
}

void TFreezableShare::Freeze()
{
    char done = 0;
    Ask('F', &done, 1);
}

void TFreezableShare::Thaw()
{
    char done = 0;
    Ask('T', &done, 1);
}

std::size_t TFreezableShare::Held() const
{
    std::uint64_t held = 0;
    Ask('H', &held, sizeof held);
    return static_cast<std::size_t>(held);
}

bool TFreezableShare::WaitHeld(std::size_t count, std::chrono::milliseconds limit) const
{
    const auto until = std::chrono::steady_clock::now() + limit;
    // The count is asked before the clock is checked, so even a limit of zero gets one try.
    while (Held() < count) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
