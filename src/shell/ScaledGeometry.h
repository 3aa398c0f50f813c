#pragma once

#include <QRect>
#include <QSize>

// A place or size as designed at 96 pixels per inch, scaled to the screen.
[[nodiscard]] QRect ScaledRect(int left, int top, int width, int height);
[[nodiscard]] QSize ScaledSize(int width, int height);
