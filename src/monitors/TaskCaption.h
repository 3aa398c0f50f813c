#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A task monitor's caption: the task number left-aligned in three columns, then the text,
// so that the captions of several monitors line up in the window list.
[[nodiscard]] std::string TaskCaption(std::int16_t task, std::string_view text);
