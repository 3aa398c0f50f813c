#pragma once

#include <array>
#include <string>

// The 256-entry upper-case table used to match keywords: only a to z change; the
// national characters above 127 stay as they are.
const std::array<char, 256>& UpperCaseTable();

std::string UpperCase(const std::string& text);
