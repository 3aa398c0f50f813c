#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SimResult.h"

// The file layer never creates a file; these make tbsim's files (packing replaces one whole
// with the shared ReplaceFile).

// Anything under the name at all, a dangling link or a folder included.
[[nodiscard]] bool PathExists(const std::string& path);

// Writes `bytes` as the whole file. Without `replace` an existing name is refused. An
// existing file is written over in place and then cut to size, so a reader that holds it
// open goes on reading the same file and never finds it shorter than the new content.
// Symbolic links are not followed.
[[nodiscard]] TSimResult WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, bool replace);
