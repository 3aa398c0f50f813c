#pragma once

#include <string>

// The answer of a step that can fail: nothing on success, otherwise the line to report.
struct TSimResult {
    std::string Error;

    [[nodiscard]] bool Ok() const { return Error.empty(); }
    [[nodiscard]] static TSimResult Success() { return {}; }
    [[nodiscard]] static TSimResult Failure(std::string error) { return {std::move(error)}; }
};
