/*
 * Builds the texts tbpost prints, as strings that the caller writes out. Help is put together from
 * the banner and the usage text, so a change to either shows there too.
 */
#include "PostTexts.h"

#include <array>

#include "activity/OemCodePage.h"

std::string BannerText()
{
    return "TBPOST 1.00; Simple activity monitor interface\n"
           "Posts a program's activity into the Tollbrook activity database.\n\n";
}

std::string UsageText()
{
    // The size must match the number of lines: a place left over would hold a null pointer, which
    // append cannot take.
    static constexpr std::array<const char*, 17> lines{
        "usage:",
        "",
        "tbpost <path to ACTMONDB.TB> [VERBOSE] <command> [<parameters>]",
        "",
        "VERBOSE enables screen output from the program during execution.",
        "The default is no screen output.",
        "",
        "Where <command> is:",
        "",
        "  START <program_name_and_version> [<activity_info>]",
        "",
        "  or",
        "",
        "  STOP",
        "",
        "",
        "The task number is retrieved from the environment variable \"TASK\".",
    };
    std::string text;
    for (const char* line : lines)
        text.append(line).append("\n");
    return text;
}

std::string HelpText()
{
    // The codes named here have to agree with the constants main returns.
    return BannerText() + UsageText() +
           "\n"
           "Exit codes: 0 the record was written; 254 the database could not be opened, read,\n"
           "verified or written; 255 a fault in the arguments or in TASK.\n";
}

std::string VersionText()
{
    // VELMO_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    return "tbpost " VELMO_VERSION "\n";
}

std::string VerboseRequestText(const TPostRequest& request)
{
    std::string text = "Task number ............ " + std::to_string(request.TaskNumber) + "\n" +
                       "ACTMONDB.TB location ... " + request.DatabaseFolder + "\n";
    if (!request.IsStart)
        return text;
    // The request holds OEM characters, so both texts are converted back for the screen. A STOP
    // has returned before this point with the task and the folder only.
    text += "Program name ........... \"" + OemToLocale(request.ProgramName) + "\"\n";
    text += "Program message ........ ";
    text += request.ActivityInfo.empty() ? std::string("<none>") : "\"" + OemToLocale(request.ActivityInfo) + "\"";
    return text + "\n";
}

std::string UpdatedText()
{
    return "\nACTMONDB.TB updated\n";
}
