#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

// Whether a '+' may stand where a '-' may.
enum class TPlusSign { Refused, Allowed };

// The number that an optional sign and the digits of `base` (either case) stand for, with
// nothing before, between or after them; nullopt for any other text and for a number that
// does not fit T. The one reader of whole numbers in texts, files and the environment.
template <std::integral T>
[[nodiscard]] std::optional<T> ParseInteger(std::string_view text, int base = 10, TPlusSign plus = TPlusSign::Refused)
{
    const bool negative = text.starts_with('-');
    if (negative || (plus == TPlusSign::Allowed && text.starts_with('+')))
        text.remove_prefix(1);
    // Unsigned, so that from_chars takes no second sign.
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    if (text.empty() || error != std::errc() || stop != end ||
        magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const auto value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (!std::in_range<T>(value))
        return std::nullopt;
    return static_cast<T>(value);
}

// A signed decimal that fits 16 bits, as settings files and profiles hold numbers.
[[nodiscard]] inline std::optional<std::int16_t> SignedDecimal(std::string_view text)
{
    return ParseInteger<std::int16_t>(text, 10, TPlusSign::Allowed);
}
