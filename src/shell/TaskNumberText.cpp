#include "TaskNumberText.h"

#include <charconv>

std::int16_t TaskNumberFromText(std::string_view text)
{
    std::int32_t value = -1;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || value < 0 || value > 255)
        return -1;
    return static_cast<std::int16_t>(value);
}
