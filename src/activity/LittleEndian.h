#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Every number in the mailer's files is little-endian; these read and write one field
// at a byte position so that no structure is ever laid over a file buffer.

inline std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t ReadI32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(ReadU32(p));
}

inline void WriteU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void WriteU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A length-prefixed text field of `room` characters (room + 1 bytes); a length byte
// larger than the room is cut to the room.
std::string ReadCountedText(const std::uint8_t* field, std::size_t room);

// Stores `text` (cut to `room` characters) with its length byte; the rest of the field is zeroed.
void WriteCountedText(std::uint8_t* field, std::size_t room, const std::string& text);
