#include "Scaling.h"

std::int16_t Scaled(int v)
{
    return static_cast<std::int16_t>(static_cast<std::int32_t>(v) * ScreenPixelsPerInch / 96);
}

std::int16_t Unscaled(int v)
{
    return ScreenPixelsPerInch == 0 ? static_cast<std::int16_t>(v)
                                    : static_cast<std::int16_t>(static_cast<std::int32_t>(v) * 96 / ScreenPixelsPerInch);
}
