#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <string>

// Every number in the mailer's files is little-endian; these read and write one field
// at a byte position so that no structure is ever laid over a file buffer.

// One load each on a little-endian machine; the copy keeps unaligned positions defined.
template <typename Number>
inline Number ReadLittle(const std::uint8_t* p)
{
    Number value;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        Number swapped = 0;
        for (std::size_t i = 0; i < sizeof value; ++i)
            swapped = static_cast<Number>(swapped << 8 | ((value >> (8 * i)) & 0xFF));
        value = swapped;
    }
    return value;
}

template <typename Number>
inline void WriteLittle(std::uint8_t* p, Number v)
{
    for (std::size_t i = 0; i < sizeof v; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::uint16_t ReadU16(const std::uint8_t* p)
{
    return ReadLittle<std::uint16_t>(p);
}

inline std::uint32_t ReadU32(const std::uint8_t* p)
{
    return ReadLittle<std::uint32_t>(p);
}

inline std::int32_t ReadI32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(ReadU32(p));
}

inline void WriteU16(std::uint8_t* p, std::uint16_t v)
{
    WriteLittle(p, v);
}

inline void WriteU32(std::uint8_t* p, std::uint32_t v)
{
    WriteLittle(p, v);
}

// A length-prefixed text field of `room` characters (room + 1 bytes); a length byte
// larger than the room is cut to the room.
std::string ReadCountedText(const std::uint8_t* field, std::size_t room);

// Stores `text` (cut to `room` characters) with its length byte; the rest of the field is zeroed.
void WriteCountedText(std::uint8_t* field, std::size_t room, const std::string& text);
