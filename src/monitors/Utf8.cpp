/*
 * Encodes code points as UTF-8 and cuts UTF-8 text at character boundaries. AppendUtf8 relies on
 * its caller for a valid code point, and Utf8Prefix for well-formed text.
 */
#include "Utf8.h"

namespace {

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
    if (code < 0x80) {
        text += Byte(code);
    } else if (code < 0x800) {
        // For example, 0xE9 gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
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
        // Only lead bytes are counted, so the loop stops at the start of the first character too
        // many. With count 1, bytes C3 A9 61 stop at index 2 and keep both bytes of the first
        // character.
        if (!IsContinuation(text[end]) && seen++ == count)
            break;
    }
    return std::string(text.substr(0, end));
}
