#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The task number left-aligned in three columns and bracketed, so that the captions of
// several monitors line up in the window list. The Traffic-light monitor shows it alone.
[[nodiscard]] std::string TaskNumberCaption(std::int16_t task);
// A task monitor's caption: the task number, then the text.
[[nodiscard]] std::string TaskCaption(std::int16_t task, std::string_view text);
