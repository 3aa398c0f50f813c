#pragma once

#include <string>
#include <string_view>

// A hint "tooltip|status text": the part before the first bar is the tooltip, the part
// after it the status-bar text; a hint without a bar serves for both.
struct THintText {
    std::string Tooltip;
    std::string Status;

    bool operator==(const THintText&) const = default;
};

[[nodiscard]] THintText SplitHint(std::string_view hint);
