#include "Scaling.h"

std::int16_t ScreenPixelsPerInch = 96;

std::int16_t Scaled(int v)
{
    return static_cast<std::int16_t>(static_cast<std::int32_t>(v) * ScreenPixelsPerInch / 96);
}

std::int16_t Unscaled(int v)
{
    return ScreenPixelsPerInch == 0 ? static_cast<std::int16_t>(v)
                                    : static_cast<std::int16_t>(static_cast<std::int32_t>(v) * 96 / ScreenPixelsPerInch);
}

QRect ScaledRect(int left, int top, int width, int height)
{
    return {Scaled(left), Scaled(top), Scaled(width), Scaled(height)};
}

QSize ScaledSize(int width, int height)
{
    return {Scaled(width), Scaled(height)};
}
