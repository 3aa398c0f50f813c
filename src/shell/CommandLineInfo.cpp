/*
 * Answers the arguments that only ask for information. The text is returned and not printed, and
 * an empty result tells the caller that no such argument was given.
 */
#include "CommandLineInfo.h"

namespace {

std::string HelpText()
{
    return "usage: velmo [/I<folder>]\n"
           "       velmo --help | --version\n"
           "\n"
           "Tollbrook Activity Monitor: shows live what the tasks of a Tollbrook mailer are\n"
           "doing, from the activity database ACTMONDB.TB, and the newest entries of its mail\n"
           "history files.\n"
           "\n"
           "  /I<folder>   keep the settings file TBVELMO.INI in <folder> (also -I, either case)\n"
           "  --help       show this text\n"
           "  --version    show the version\n"
           "\n"
           "Without /I the settings are in $XDG_CONFIG_HOME/velmo/TBVELMO.INI, or in\n"
           "~/.config/velmo/TBVELMO.INI. One copy runs per user and display: a second start\n"
           "brings the running copy to the front and ends. Other arguments are ignored.\n";
}

} // namespace

std::optional<std::string> CommandLineInfo(const std::vector<std::string>& args)
{
    // The first match in argument order wins, so "--version --help" gives the version. Matching is
    // exact, and anything else, /I included, is passed over.
    for (const std::string& arg : args) {
        if (arg == "--help")
            return HelpText();
        // VELMO_VERSION has to be a string literal, because it is joined to its neighbours at
        // compile time.
        if (arg == "--version")
            return "velmo " VELMO_VERSION "\n";
    }
    return std::nullopt;
}
