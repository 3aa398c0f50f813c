#pragma once

#include <string>
#include <vector>

struct TTopOptions {
    // Empty: the folders come from TBVELMO.INI.
    std::string Folder;
    // From /I, with a separator; empty for the per-user TBVELMO.INI.
    std::string IniFolder;
    bool All = false;
    bool Once = false;
    bool Json = false;
    bool Follow = false;
    bool Help = false;
    bool Version = false;

    // Anything but the live view.
    [[nodiscard]] bool ForScripts() const { return Once || Json || Follow; }
};

struct TOptionsOutcome {
    TTopOptions Options;
    // Empty when the arguments are good.
    std::string Error;
};

// The arguments without the program's name. Long options begin with "--"; /I<folder> (or
// -I, either case) names the folder of TBVELMO.INI as it does for velmo.
[[nodiscard]] TOptionsOutcome ParseTopOptions(const std::vector<std::string>& args);

[[nodiscard]] std::string TopHelpText();

// Where the database and the history files are.
struct TTopFolders {
    // Both end in '/'.
    std::string Database;
    std::string History;
};

// --folder names both; without it they are the Database and History settings of
// TBVELMO.INI, which default to `programFolder`.
[[nodiscard]] TTopFolders ResolveFolders(const TTopOptions& options, const std::string& programFolder);
