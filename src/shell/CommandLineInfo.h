#pragma once

#include <optional>
#include <string>
#include <vector>

// The text velmo prints for --help or --version among its arguments (without the program's
// own name), whichever comes first; nothing when the program is to run.
[[nodiscard]] std::optional<std::string> CommandLineInfo(const std::vector<std::string>& args);
