#pragma once

#include <string>

// The folder part of a path: everything up to and including its last '/'; empty when it
// has none.
[[nodiscard]] std::string FolderPart(const std::string& path);
