#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SimResult.h"

// The file layer never creates a file; these are tbsim's only ways to bring one about.

// Anything under the name at all, a dangling link or a folder included.
[[nodiscard]] bool PathExists(const std::string& path);

// Writes `bytes` as the whole file. Without `replace` an existing name is refused. An
// existing file is written over in place and then cut to size, so a reader that holds it
// open goes on reading the same file and never finds it shorter than the new content.
// Symbolic links are not followed.
[[nodiscard]] TSimResult WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, bool replace);

// Writes `bytes` to a new file beside `path` and renames it over `path`, so a reader finds
// either the old or the new content, never a mixture. The file keeps its permissions.
[[nodiscard]] TSimResult ReplaceByRename(const std::string& path, const std::vector<std::uint8_t>& bytes);
