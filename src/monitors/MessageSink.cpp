/*
 * Stamps the text first and cuts afterwards, so the time and blank count toward the limit.
 */
#include "MessageSink.h"

#include "common/Text.h"

namespace {
constexpr std::size_t LineRoom = 255;
}

std::string MessageLine(const TDateTimeFormatter& formatter, const TDateTime& at, std::string_view text)
{
    std::string line = formatter.LongTime(at) + " ";
    line += text;
    return Utf8Prefix(line, LineRoom);
}
