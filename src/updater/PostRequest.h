#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What one tbpost run is asked to do.
struct TPostRequest {
    std::uint8_t TaskNumber = 0;
    std::string DatabaseFolder;
    bool Verbose = false;
    bool IsStart = false;
    // Stored form: OEM characters, underscores turned into blanks.
    std::string ProgramName;
    std::string ActivityInfo;
};

enum class TPostOutcome {
    Ok,
    NoArguments,
    ShowHelp,
    ShowVersion,
    NoTask,
    BadTask,
    BadCommand,
    NoProgramName,
    ProgramNameTooLong,
};

constexpr std::size_t ProgramNameLimit = 19;
constexpr std::size_t ActivityInfoLimit = 255;

// Reads TASK's value: leading blanks, an optional sign, decimal digits or '$' and hex
// digits, nothing after them, 0 to 255.
std::optional<std::uint8_t> ParseTaskNumber(const std::string& value);

// Fills `request` from the arguments (without the program's own name) and TASK's value
// (nullptr when TASK is not set). Texts are converted from the locale's encoding.
// "--help" or "--version" counts only as the one argument, so every call with a folder
// keeps its meaning.
TPostOutcome ReadPostRequest(const std::vector<std::string>& args, const char* task, TPostRequest& request);

// The line printed for a refused run (empty for Ok and NoArguments).
std::string OutcomeMessage(TPostOutcome outcome);
