/*
 * Decides whether a folder from the directory browser can be handed back, and finds a folder to
 * start from. File system errors are taken through error codes, so a path that cannot be read
 * counts as not suitable instead of raising an exception.
 */
#include "FolderChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "activity/ActivityLayout.h"

namespace {

constexpr const char* NoDatabaseText = "The selected directory does not contain an ACTMONDB.TB file!";
constexpr const char* NoHistoryText = "The selected directory does not contain any history (*.HIS) files!";

// Links are followed: a link to an ordinary file counts, a folder or a broken link does not.
bool IsFile(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// The history file dialog matches its patterns without regard to case, so a folder counts
// as holding history files when that dialog would offer some.
bool IsHistoryName(const std::string& name)
{
    constexpr std::string_view extension = ".HIS";
    // The length test also keeps the comparison below from starting before the beginning of the
    // name. "inb.His" passes, because its last four characters match in upper case.
    if (name.starts_with('.') || name.size() <= extension.size())
        return false;
    return std::equal(extension.begin(), extension.end(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char wanted, char got) { return std::toupper(static_cast<unsigned char>(got)) == wanted; });
}

} // namespace

TFolderChoice ChooseFolder(const std::string& shownFolder, bool checkForDatabase, bool checkForHistory)
{
    std::string path = shownFolder;
    // "/data" becomes "/data/", while an empty text stays empty, since a lone separator would turn
    // it into the root.
    if (!path.empty() && !path.ends_with('/'))
        path += '/';
    if (checkForDatabase) {
        path += ActivityDatabaseName;
        if (!IsFile(path))
            return {"", NoDatabaseText};
    } else if (checkForHistory && !HoldsHistoryFiles(path)) {
        return {"", NoHistoryText};
    }
    return {path, ""};
}

bool HoldsHistoryFiles(const std::string& folder)
{
    // An empty folder text names the current folder, as it does for the database check.
    std::error_code error;
    // If the folder cannot be opened or reading breaks off, the loop ends and the answer is no,
    // unless a history file was found before that.
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error))
        if (IsHistoryName(entry->path().filename().string()) && IsFile(entry->path()))
            return true;
    return false;
}

std::string NearestExistingFolder(const std::string& folder)
{
    std::filesystem::path path(folder);
    std::error_code ignored;
    while (!path.empty() && !std::filesystem::is_directory(path, ignored)) {
        // Only a root is its own parent; without this test a root that is no folder would keep the
        // loop running forever. A relative path gets shorter until it is empty.
        const std::filesystem::path parent = path.parent_path();
        if (parent == path)
            return "";
        path = parent;
    }
    return path.string();
}
