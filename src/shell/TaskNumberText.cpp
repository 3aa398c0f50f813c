/*
 * Reads a task number, with -1 for what ParseInteger refuses.
 */
#include "TaskNumberText.h"

#include "common/Numbers.h"

std::int16_t TaskNumberFromText(std::string_view text)
{
    const auto task = ParseInteger<std::uint8_t>(text);
    return task ? *task : std::int16_t{-1};
}
