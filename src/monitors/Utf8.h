#pragma once

#include <cstddef>
#include <string>
#include <string_view>

void AppendUtf8(std::string& text, char32_t code);
// The first `count` characters of a UTF-8 text (all of it when it is shorter).
[[nodiscard]] std::string Utf8Prefix(std::string_view text, std::size_t count);
