#pragma once

#include <cstdint>

// Every window is designed at 96 pixels per inch and scaled to the screen's value.
extern std::int16_t ScreenPixelsPerInch;

// v × ScreenPixelsPerInch ÷ 96 and back: a 32-bit product, a division toward zero, a
// 16-bit result.
std::int16_t Scaled(int v);
std::int16_t Unscaled(int v);
