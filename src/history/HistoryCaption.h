#pragma once

#include <cstdint>
#include <string>

// "Inbound" for the inbound history task; every other number is shown as outbound.
[[nodiscard]] std::string HistoryDirectionWord(std::int16_t task);
// The direction word in brackets, " Mail History * " and the text.
[[nodiscard]] std::string HistoryCaption(std::int16_t task, const std::string& text);
