#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A signed decimal that fits 16 bits, with an optional sign and nothing around it; nullopt
// for anything else.
[[nodiscard]] std::optional<std::int16_t> SignedDecimal(std::string_view text);
