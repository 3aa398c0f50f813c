#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "activity/ActivityLayout.h"

// Texts from the mailer's files (code page 437) in the display encoding, UTF-8. At most
// 255 characters are converted, as a stored text holds no more.
[[nodiscard]] std::string OemToAnsiText(std::string_view oem);
// The program name of a record, still in the OEM character set.
[[nodiscard]] std::string ProgramNameText(const TActivityRecord& record);
// "zone:net/node", with ".point" when the point is not 0.
[[nodiscard]] std::string FormatNodeAddress(std::uint16_t zone, std::uint16_t net, std::uint16_t node, std::uint16_t point);
// Rounded kilobytes followed by " Kb".
[[nodiscard]] std::string FormatKilobytes(std::int32_t bytes);

// The task number left-aligned in three columns and bracketed, so that the captions of
// several monitors line up in the window list. The Traffic-light monitor shows it alone.
[[nodiscard]] std::string TaskNumberCaption(std::int16_t task);
// A task monitor's caption: the task number, then the text.
[[nodiscard]] std::string TaskCaption(std::int16_t task, std::string_view text);
