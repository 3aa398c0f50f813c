/*
 * Turns tbpost's arguments and the TASK value into a request, or into the outcome that says why
 * not. Checks run in a fixed order and the first one to fail decides: help and version before
 * TASK, TASK before the command, the command before the program name. After a refusal the request
 * may be partly filled and should not be used.
 */
#include "PostRequest.h"

#include <algorithm>

#include "activity/OemCodePage.h"
#include "common/Numbers.h"
#include "updater/UpperCase.h"

namespace {

// Positions count from 1. A missing argument reads as an empty one, so callers need no separate
// length check.
std::string Argument(const std::vector<std::string>& args, std::size_t position)
{
    return position <= args.size() ? args[position - 1] : std::string();
}

std::string BlanksForUnderscores(std::string text)
{
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

// An empty folder stays empty: a lone separator would point to the root instead of the current
// directory.
std::string FolderWithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

TPostOutcome ReadStart(const std::vector<std::string>& args, std::size_t next, TPostRequest& request)
{
    request.IsStart = true;
    const std::string name = LocaleToOem(Argument(args, next));
    if (name.empty())
        return TPostOutcome::NoProgramName;
    // The limit applies to the converted text, as that is what gets stored. A long name is
    // refused, whereas long activity info is silently cut.
    if (name.size() > ProgramNameLimit)
        return TPostOutcome::ProgramNameTooLong;
    request.ProgramName = BlanksForUnderscores(name);
    request.ActivityInfo = BlanksForUnderscores(LocaleToOem(Argument(args, next + 1)).substr(0, ActivityInfoLimit));
    return TPostOutcome::Ok;
}

} // namespace

std::optional<std::uint8_t> ParseTaskNumber(const std::string& value)
{
    // For a value of blanks only the search finds nothing, and the length taken instead leaves an
    // empty string.
    std::string number = value.substr(std::min(value.find_first_not_of(' '), value.size()));
    const std::size_t sign = number.starts_with('+') || number.starts_with('-') ? 1 : 0;
    int base = 10;
    // With the dollar removed the sign leads the digits again: "+$1F" becomes "+1F", read in base
    // 16. A sign still found at this place came after the dollar, as in "$+5", and would otherwise
    // be taken for a leading one.
    if (number.compare(sign, 1, "$") == 0) {
        number.erase(sign, 1);
        base = 16;
        // The sign stands before the dollar, never after it.
        if (number.compare(sign, 1, "+") == 0 || number.compare(sign, 1, "-") == 0)
            return std::nullopt;
    }
    return ParseInteger<std::uint8_t>(number, base, TPlusSign::Allowed);
}

TPostOutcome ReadPostRequest(const std::vector<std::string>& args, const char* task, TPostRequest& request)
{
    // Clears whatever the caller's request held, so STOP leaves the texts empty.
    request = {};
    if (args.empty())
        return TPostOutcome::NoArguments;
    if (args.size() == 1 && args[0] == "--help")
        return TPostOutcome::ShowHelp;
    if (args.size() == 1 && args[0] == "--version")
        return TPostOutcome::ShowVersion;
    if (!task || !*task)
        return TPostOutcome::NoTask;
    const auto number = ParseTaskNumber(task);
    if (!number)
        return TPostOutcome::BadTask;
    request.TaskNumber = *number;
    request.DatabaseFolder = FolderWithSeparator(Argument(args, 1));
    request.Verbose = UpperCase(Argument(args, 2)) == "VERBOSE";
    // VERBOSE shifts what follows by one: the command is argument 3 instead of 2, and a program
    // name is 4 instead of 3.
    const std::size_t commandAt = request.Verbose ? 3 : 2;
    const std::string command = UpperCase(Argument(args, commandAt));
    if (command == "START")
        return ReadStart(args, commandAt + 1, request);
    if (command == "STOP")
        return TPostOutcome::Ok;
    return TPostOutcome::BadCommand;
}

std::string OutcomeMessage(TPostOutcome outcome)
{
    switch (outcome) {
    case TPostOutcome::NoTask: return "No TASK environment setting found!\n";
    case TPostOutcome::BadTask: return "TASK environment setting must be 0-255!";
    case TPostOutcome::BadCommand: return "<command> must be START or STOP!";
    case TPostOutcome::NoProgramName: return "<program_name_and_version> must be specified!";
    case TPostOutcome::ProgramNameTooLong: return "Maximum length of <program_name_and_version> is 19 characters!";
    default: return {};
    }
}
