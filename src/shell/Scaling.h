#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>

// Every window is designed at 96 pixels per inch and scaled to the screen's value.
extern std::int16_t ScreenPixelsPerInch;

// v × ScreenPixelsPerInch ÷ 96 and back: a 32-bit product, a division toward zero, a
// 16-bit result.
std::int16_t Scaled(int v);
std::int16_t Unscaled(int v);

// A place or size as designed at 96 pixels per inch, scaled to the screen.
[[nodiscard]] QRect ScaledRect(int left, int top, int width, int height);
[[nodiscard]] QSize ScaledSize(int width, int height);
