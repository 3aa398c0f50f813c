/*
 * Scales designed places and sizes, passing each of their numbers through Scaled on its own.
 */
#include "ScaledGeometry.h"

#include "shell/Scaling.h"

QRect ScaledRect(int left, int top, int width, int height)
{
    return {Scaled(left), Scaled(top), Scaled(width), Scaled(height)};
}

QSize ScaledSize(int width, int height)
{
    return {Scaled(width), Scaled(height)};
}
