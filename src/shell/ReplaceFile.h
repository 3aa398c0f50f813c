#pragma once

#include <string>

// Replaces the contents of `fileName` (creating it when missing) so that a write that fails
// half-way, on a full disk for instance, leaves the file as it was. A symbolic link stays a
// link to the file it names; a read-only file is refused.
[[nodiscard]] bool ReplaceFile(const std::string& fileName, const std::string& contents);
