#pragma once

#include <string>

// Whether `file` and the folder that holds it may both be written: a profile chosen in a
// dialog is saved back to its own file later.
[[nodiscard]] bool FileAndFolderWritable(const std::string& file);
