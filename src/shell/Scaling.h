#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>

#include "common/ProgramState.h"

// v × ScreenPixelsPerInch ÷ 96 and back: a 32-bit product, a division toward zero, a
// 16-bit result.
std::int16_t Scaled(int v);
std::int16_t Unscaled(int v);

// A place or size as designed at 96 pixels per inch, scaled to the screen.
[[nodiscard]] QRect ScaledRect(int left, int top, int width, int height);
[[nodiscard]] QSize ScaledSize(int width, int height);
