/*
 * Reads and writes text fields that start with a length byte, limiting the length to the field's
 * room in both directions.
 */
#include "LittleEndian.h"

#include <algorithm>
#include <cstring>

std::string ReadCountedText(const std::uint8_t* field, std::size_t room)
{
    const std::size_t length = std::min<std::size_t>(field[0], room);
    return std::string(reinterpret_cast<const char*>(field + 1), length);
}

void WriteCountedText(std::uint8_t* field, std::size_t room, const std::string& text)
{
    const std::size_t length = std::min(text.size(), room);
    // Clears room + 1 bytes, so the buffer must hold the length byte as well.
    std::memset(field, 0, room + 1);
    field[0] = static_cast<std::uint8_t>(length);
    std::memcpy(field + 1, text.data(), length);
}
