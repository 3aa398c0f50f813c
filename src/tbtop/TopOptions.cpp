/*
 * Turns the command line into options and the options into the two folders to read from.
 * ParseTopOptions stops at the first bad argument and reports it as text instead of printing or
 * exiting, so the caller must look at Error before it uses Options. ResolveFolders then takes the
 * parsed options and reads the settings only when no folder was given.
 */
#include "TopOptions.h"

#include <map>

#include "shell/IniLocation.h"
#include "shell/ProgramSettings.h"

namespace {

bool IsIniSwitch(const std::string& arg)
{
    // The size is tested first so that both characters exist. Long options do not match, as their
    // second character is '-'.
    return arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'I' || arg[1] == 'i');
}

// Maps each plain switch to the member it sets, so a new one needs a member, an entry here and a
// line in TopHelpText.
const std::map<std::string, bool TTopOptions::*>& Flags()
{
    static const std::map<std::string, bool TTopOptions::*> flags{
        {"--all", &TTopOptions::All},   {"--once", &TTopOptions::Once}, {"--json", &TTopOptions::Json},
        {"--follow", &TTopOptions::Follow}, {"--help", &TTopOptions::Help},
        {"--version", &TTopOptions::Version},
    };
    return flags;
}

} // namespace

TOptionsOutcome ParseTopOptions(const std::vector<std::string>& args)
{
    TOptionsOutcome outcome;
    TTopOptions& options = outcome.Options;
    for (std::size_t i = 0; i < args.size() && outcome.Error.empty(); ++i) {
        const std::string& arg = args[i];
        // The order of the tests matters: "--folder" gets to its error branch only when the value
        // is missing or empty.
        if (const auto flag = Flags().find(arg); flag != Flags().end())
            options.*(flag->second) = true;
        else if (arg == "--folder" && i + 1 < args.size() && !args[i + 1].empty())
            options.Folder = args[++i];
        else if (arg == "--folder")
            outcome.Error = "--folder needs a folder";
        else if (IsIniSwitch(arg))
            options.IniFolder = IniFolderFromArguments({arg});
        else
            outcome.Error = "unknown option '" + arg + "'";
    }
    // Tested after the loop, so the order of the two switches makes no difference.
    if (outcome.Error.empty() && options.Once && options.Follow)
        outcome.Error = "--once and --follow exclude each other";
    return outcome;
}

std::string TopHelpText()
{
    return "Usage: tbtop [--folder DIR] [/I<folder>] [--all] [--once | --follow] [--json]\n"
           "       tbtop --help | --version\n"
           "\n"
           "Shows every task of the mailer's activity database ACTMONDB.TB live in the terminal.\n"
           "\n"
           "  --folder DIR   the folder of ACTMONDB.TB, INBOUND.HIS and OUTBOUND.HIS; without it\n"
           "                 the Database and History settings of TBVELMO.INI are used\n"
           "  /I<folder>     read TBVELMO.INI from <folder> instead of ~/.config/velmo/\n"
           "  --all          show all 256 tasks, also those never written\n"
           "  --once         print the table once as plain text and exit\n"
           "  --json         print one JSON object with every task and the indicators and exit\n"
           "  --follow       print every task, then one line per change until ended\n"
           "                 (JSON lines with --json)\n"
           "  --help         this text\n"
           "  --version      the version\n"
           "\n"
           "Keys: Up/Down or j/k select a task, Enter its log, Esc back, h the mail history\n"
           "(Tab switches inbound and outbound), p pause, ? keys, q quit.\n"
           "\n"
           "Exit codes: 0 done, 1 the database could not be opened or read, 2 a wrong option.\n";
}

TTopFolders ResolveFolders(const TTopOptions& options, const std::string& programFolder)
{
    // A given folder serves as both, and TBVELMO.INI is not read.
    if (!options.Folder.empty()) {
        const std::string folder = AppendSeparator(options.Folder);
        return {folder, folder};
    }
    TProgramSettings settings;
    // Both folders are inputs of ReadProgramSettings and must be set before the call.
    settings.ProgramFolder = programFolder;
    settings.IniFolder = options.IniFolder;
    ReadProgramSettings(settings);
    return {AppendSeparator(settings.DatabaseDir), AppendSeparator(settings.HistoryDir)};
}
