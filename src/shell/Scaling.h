#pragma once

#include <cstdint>

#include "common/ProgramState.h"

// v × ScreenPixelsPerInch ÷ 96 and back: a 32-bit product, a division toward zero, a
// 16-bit result.
std::int16_t Scaled(int v);
std::int16_t Unscaled(int v);
