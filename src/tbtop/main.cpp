/*
 * Parses the options, opens the session and hands it to the script output or to the live screen.
 * Help and version are answered before any folder or file is touched. Both ways of running watch
 * StopRequested, which the signal handler sets.
 */
#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "LocaleFormatter.h"
#include "ScriptOutput.h"
#include "TopOptions.h"
#include "TopScreen.h"
#include "TopSession.h"
#include "shell/IniLocation.h"

namespace {

constexpr int ExitWrongOption = 2;

std::atomic<bool> StopRequested = false;

void RequestStop(int)
{
    // Setting the flag is all the handler does, as few library calls are allowed in one; the loops
    // end by themselves.
    StopRequested = true;
}

std::string ProgramFolder()
{
    // With an error code a failed read does not throw; the current folder is used instead.
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : AppendSeparator(program.parent_path().string());
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before ncurses starts, which takes the character encoding from the locale.
    std::setlocale(LC_ALL, "");
    const TOptionsOutcome parsed = ParseTopOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) {
        std::fprintf(stderr, "tbtop: %s (tbtop --help tells the options)\n", parsed.Error.c_str());
        return ExitWrongOption;
    }
    const TTopOptions& options = parsed.Options;
    if (options.Help) {
        std::fputs(TopHelpText().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::puts("tbtop " VELMO_VERSION);
        return 0;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    const TTopFolders folders = ResolveFolders(options, ProgramFolder());
    const TLocaleFormatter formatter;
    // Logs are kept for the live view and for --follow, also with --json, but not for --once or
    // --json alone.
    TTopSession session(folders.Database, formatter, !options.ForScripts() || options.Follow);
    if (const auto error = session.Start()) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    if (options.ForScripts())
        return RunScriptOutput(options, session, StopRequested, stdout);
    TTopScreen screen(session, options, folders.History, formatter);
    return screen.Run(StopRequested);
}
