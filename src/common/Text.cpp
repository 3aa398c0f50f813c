/*
 * Turns values into the UTF-8 texts that are displayed. Single-byte OEM text is mapped byte by
 * byte to code points, which AppendUtf8 encodes onto the end of a growing string; the other
 * functions cut such text between characters or format numbers. Nothing here keeps state between
 * calls.
 */
#include "Text.h"

#include <cstdio>

#include "activity/OemCodePage.h"

namespace {

constexpr std::size_t TextRoom = 255;

char Byte(char32_t bits)
{
    return static_cast<char>(static_cast<unsigned char>(bits));
}

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void AppendUtf8(std::string& text, char32_t code)
{
    // Each branch covers the codes that fit one, two, three or four bytes. For example 0xE9 takes
    // the second: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    if (code < 0x80) {
        text += Byte(code);
    } else if (code < 0x800) {
        text += Byte(0xC0 | (code >> 6));
        text += Byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += Byte(0xE0 | (code >> 12));
        text += Byte(0x80 | ((code >> 6) & 0x3F));
        text += Byte(0x80 | (code & 0x3F));
    } else {
        text += Byte(0xF0 | (code >> 18));
        text += Byte(0x80 | ((code >> 12) & 0x3F));
        text += Byte(0x80 | ((code >> 6) & 0x3F));
        text += Byte(0x80 | (code & 0x3F));
    }
}

std::string Utf8Prefix(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        // Stops at the first byte of the character after the last one wanted, so a character is
        // never split. With bytes 61 C3 A9 62 and a count of 2, the loop ends at 62 and three
        // bytes are kept.
        if (!IsContinuation(text[end]) && seen++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}

std::string OemToAnsiText(std::string_view oem)
{
    std::string text;
    // The limit counts source bytes, so the UTF-8 result may be longer than 255 bytes.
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

std::string FormatKilobytes(std::int32_t bytes)
{
    // Wider than the stored count, so that counts near 2 GB do not wrap when rounded.
    const std::int64_t kilobytes = (static_cast<std::int64_t>(bytes) + 512) / 1024;
    // Halves round up: 1535 bytes give 1 Kb, 1536 give 2 Kb.
    return std::to_string(kilobytes) + " Kb";
}

std::string TaskNumberCaption(std::int16_t task)
{
    char number[16];
    // Padded on the right to three places, so 7 becomes "[7  ]"; even -32768 fits the buffer.
    std::snprintf(number, sizeof number, "[%-3d]", task);
    return number;
}

std::string TaskCaption(std::int16_t task, std::string_view text)
{
    std::string caption = TaskNumberCaption(task) + " * ";
    caption += text;
    return caption;
}
