/*
 * Prints the tasks of a started session to a C stream, once or continuously. Following takes
 * precedence over the single output; the JSON option then picks the form of the lines. Follow
 * first prints the tasks to be shown, then ticks the session and prints those whose rows changed,
 * until it is stopped or a tick fails.
 */
#include "ScriptOutput.h"

#include <chrono>
#include <string>
#include <thread>

#include "RowTexts.h"
#include "TopJson.h"

namespace {


void PrintLine(std::FILE* out, const std::string& line)
{
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
}

std::string FollowLine(const TTopOptions& options, const TTopSession& session, std::uint16_t task)
{
    return options.Json ? TaskJson(session.Table(), task) : PlainRow(session.Table(), task, session.Now().Seconds);
}

bool IsShown(const TTopOptions& options, const TTopSession& session, std::uint16_t task)
{
    return options.All || session.Table().Row(task).Written;
}

int Follow(const TTopOptions& options, TTopSession& session, const std::atomic<bool>& stop, std::FILE* out)
{
    for (const std::uint16_t task : session.Table().Shown(options.All))
        PrintLine(out, FollowLine(options, session, task));
    // Output to a pipe is usually buffered, so without flushing a reader would get the lines late.
    std::fflush(out);
    auto next = std::chrono::steady_clock::now();
    // The flag is looked at between ticks only: set during the sleep, it still lets that tick run
    // and print.
    while (!stop) {
        // Counting from the previous deadline keeps the time spent on reading and printing from
        // adding up as drift.
        next += TickInterval;
        std::this_thread::sleep_until(next);
        const auto changed = session.Tick();
        if (!changed) {
            // The error goes to stderr, so the output stream carries task lines only.
            std::fprintf(stderr, "%s\n", session.ReadError().c_str());
            return 1;
        }
        for (const std::uint16_t task : *changed)
            if (IsShown(options, session, task))
                PrintLine(out, FollowLine(options, session, task));
        std::fflush(out);
    }
    return 0;
}

} // namespace

int RunScriptOutput(const TTopOptions& options, TTopSession& session, const std::atomic<bool>& stop, std::FILE* out)
{
    if (options.Follow)
        return Follow(options, session, stop, out);
    const auto tasks = session.Table().Shown(options.All);
    if (options.Json)
        PrintLine(out, TableJson(session.Table(), tasks, session.FileName(), session.Now().Local));
    else
        std::fputs(PlainTable(session.Table(), tasks, session.Now().Seconds).c_str(), out);
    return 0;
}
