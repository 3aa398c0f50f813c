#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>

#include "common/ProgramState.h"

class QFont;

// How much wider the desktop's font draws than the 8-point font the fixed layouts were
// drawn for, in percent; never below 100, so a narrow font keeps the designed sizes.
extern std::int16_t FontWidthPercent;

// The percent for `font` at ScreenPixelsPerInch, from its average character width.
[[nodiscard]] std::int16_t MeasureFontWidthPercent(const QFont& font);

// The design unit: v × ScreenPixelsPerInch ÷ 96, widened by FontWidthPercent, and back: a
// 32-bit product, a division toward zero, a 16-bit result.
std::int16_t Scaled(int v);
std::int16_t Unscaled(int v);

// A place or size as designed at 96 pixels per inch, scaled to the screen.
[[nodiscard]] QRect ScaledRect(int left, int top, int width, int height);
[[nodiscard]] QSize ScaledSize(int width, int height);
