#pragma once

#include <cstdint>
#include <string_view>

// The task number a text gives when read as a decimal integer: 0 to 255, or -1 when the
// text is no number or a number outside that range.
[[nodiscard]] std::int16_t TaskNumberFromText(std::string_view text);
