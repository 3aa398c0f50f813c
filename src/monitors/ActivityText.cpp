/*
 * Formats values from the mailer's records for display: OEM text as UTF-8, node addresses,
 * kilobyte counts and task captions.
 */
#include "ActivityText.h"

#include <cstdio>

#include "Utf8.h"
#include "activity/OemCodePage.h"

namespace {
constexpr std::size_t TextRoom = 255;
}

std::string OemToAnsiText(std::string_view oem)
{
    std::string text;
    // The limit counts OEM characters; the UTF-8 result can be longer. The cast keeps characters
    // from 128 up from turning negative where char is signed.
    for (const char c : oem.substr(0, TextRoom))
        AppendUtf8(text, OemCodePage().ToUnicode(static_cast<std::uint8_t>(c)));
    return text;
}

std::string ProgramNameText(const TActivityRecord& record)
{
    return record.ProgramName();
}

std::string FormatNodeAddress(std::uint16_t zone, std::uint16_t net, std::uint16_t node, std::uint16_t point)
{
    std::string text = std::to_string(zone) + ":" + std::to_string(net) + "/" + std::to_string(node);
    if (point != 0)
        text += "." + std::to_string(point);
    return text;
}

// Adding 512 before the division rounds a positive count to the nearest kilobyte: 1535 bytes give
// "1 Kb", 1536 give "2 Kb".
std::string FormatKilobytes(std::int32_t bytes)
{
    // Wider than the stored count, so that counts near 2 GB do not wrap when rounded.
    const std::int64_t kilobytes = (static_cast<std::int64_t>(bytes) + 512) / 1024;
    return std::to_string(kilobytes) + " Kb";
}

std::string TaskNumberCaption(std::int16_t task)
{
    // Task 7 gives "[7  ]"; even "[-32768]" fits the buffer.
    char number[16];
    std::snprintf(number, sizeof number, "[%-3d]", task);
    return number;
}

std::string TaskCaption(std::int16_t task, std::string_view text)
{
    std::string caption = TaskNumberCaption(task) + " * ";
    caption += text;
    return caption;
}
