#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SimResult.h"

struct TSimOptions {
    std::string Folder;
    bool Create = false;
    bool Overwrite = false;
    // Ascending, each once.
    std::vector<std::uint8_t> Tasks{1, 2, 3, 4};
    double Rate = 2.0;
    // Given: the stepped clock and this seed. Not given: the system clock and a random seed.
    std::optional<std::uint32_t> Seed;
    std::optional<double> Duration;
    std::optional<std::uint64_t> Steps;
    bool StepByStep = false;
    bool InTurn = false;
    bool Busy = false;
    bool HistoryDay = false;
    bool Help = false;
    bool Version = false;
};

// Reads the command line (without the program name). Every option takes its value as the
// next argument or after "=".
[[nodiscard]] TSimResult ReadSimOptions(const std::vector<std::string>& args, TSimOptions& options);

// "1-4", "0,3,7", "0-2,9": task numbers 0 to 255.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ParseTaskList(const std::string& text);

[[nodiscard]] std::string SimHelpText();
[[nodiscard]] std::string SimVersionText();
