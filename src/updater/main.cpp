/*
 * Runs tbpost once: reads the request, updates the task's record and turns the result into an exit
 * code. Refusals and failures are printed even without VERBOSE.
 */
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "updater/PostRequest.h"
#include "updater/PostTexts.h"
#include "updater/TaskRecordUpdate.h"

namespace {

constexpr int ExitDatabaseFailure = 254;
constexpr int ExitUsageFault = 255;

// Adds no newline of its own, and a percent sign in a path or name is printed as it is.
void Print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Only the character set matters here, and loading every category costs a file each.
    std::setlocale(LC_CTYPE, "");
    // Leaves out the program's own name, so argument 1 is the folder. The locale is set before
    // this because reading the request converts texts from its encoding.
    const std::vector<std::string> args(argv + 1, argv + argc);
    TPostRequest request;
    const TPostOutcome outcome = ReadPostRequest(args, std::getenv("TASK"), request);
    if (outcome == TPostOutcome::NoArguments) {
        Print(BannerText() + UsageText());
        return ExitUsageFault;
    }
    if (outcome == TPostOutcome::ShowHelp || outcome == TPostOutcome::ShowVersion) {
        Print(outcome == TPostOutcome::ShowHelp ? HelpText() : VersionText());
        return 0;
    }
    if (outcome != TPostOutcome::Ok) {
        Print(OutcomeMessage(outcome) + "\n");
        return ExitUsageFault;
    }
    // Printed before the update, so the request is on screen even when the update fails.
    if (request.Verbose)
        Print(BannerText() + VerboseRequestText(request));
    if (const std::uint16_t code = UpdateTaskRecord(request, LocalNow()); code != 0) {
        Print(UpdateFailureText(request, code));
        return ExitDatabaseFailure;
    }
    if (request.Verbose)
        Print(UpdatedText());
    return 0;
}
