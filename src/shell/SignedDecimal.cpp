/*
 * Reads a whole text as a signed 16-bit decimal, or gives nothing.
 */
#include "SignedDecimal.h"

#include <charconv>
#include <system_error>

std::optional<std::int16_t> SignedDecimal(std::string_view text)
{
    // from_chars takes a minus but no plus, so the plus goes first; "+-5" would then pass as -5.
    const bool plus = text.starts_with('+');
    if (plus)
        text.remove_prefix(1);
    if (plus && text.starts_with('-'))
        return std::nullopt;
    std::int16_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // An early end means trailing characters, as in "12x".
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}
