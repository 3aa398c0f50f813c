#pragma once

#include <string>

// The directory browser's answer to OK: the path to hand back, or why the folder is refused.
struct TFolderChoice {
    std::string SelectedPath;
    // Empty when the folder is accepted.
    std::string Refusal;

    bool operator==(const TFolderChoice&) const = default;
};

// The folder shown in the browser, with a separator unless it is empty. With
// `checkForDatabase` the path names ACTMONDB.TB in it, which must exist; otherwise, with
// `checkForHistory`, the folder must hold history files.
[[nodiscard]] TFolderChoice ChooseFolder(const std::string& shownFolder, bool checkForDatabase, bool checkForHistory);

// At least one visible ordinary file (or a link to one) named *.HIS, the extension in any
// case.
[[nodiscard]] bool HoldsHistoryFiles(const std::string& folder);

// `folder` itself when it exists, else its nearest parent that does; empty when none does.
[[nodiscard]] std::string NearestExistingFolder(const std::string& folder);
