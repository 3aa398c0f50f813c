#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "activity/ActivityLayout.h"

void AppendUtf8(std::string& text, char32_t code);
// The first `count` characters of a UTF-8 text (all of it when it is shorter).
[[nodiscard]] std::string Utf8Prefix(std::string_view text, std::size_t count);

// Texts from the mailer's files (code page 437) in the display encoding, UTF-8. At most
// 255 characters are converted, as a stored text holds no more.
[[nodiscard]] std::string OemToAnsiText(std::string_view oem);
// The program name of a record, still in the OEM character set.
[[nodiscard]] std::string ProgramNameText(const TActivityRecord& record);
// "zone:net/node", with ".point" when the point is not 0.
[[nodiscard]] std::string FormatNodeAddress(std::uint16_t zone, std::uint16_t net, std::uint16_t node, std::uint16_t point);
// Rounded kilobytes followed by " Kb".
[[nodiscard]] std::string FormatKilobytes(std::int32_t bytes);
