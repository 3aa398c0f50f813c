/*
 * Converts between design units, drawn for 96 pixels per inch, and screen pixels. Both directions
 * use the one factor from Unit, which reads ScreenPixelsPerInch and FontWidthPercent anew on each
 * call, so a change of either affects only what is scaled afterwards.
 */
#include "Scaling.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

std::int16_t FontWidthPercent = 100;

namespace {

// The average width of these letters in the designed 8-point font at 96 pixels per inch.
constexpr const char* WidthSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr double DesignCharWidth = 5.7;

std::int32_t Unit()
{
    // At 96 pixels per inch and 100 percent this is 9600, the divisor in Scaled, so v comes back
    // unchanged.
    return static_cast<std::int32_t>(ScreenPixelsPerInch) * FontWidthPercent;
}

} // namespace

std::int16_t MeasureFontWidthPercent(const QFont& font)
{
    const QString sample = QString::fromLatin1(WidthSample);
    const double width = QFontMetricsF(font).horizontalAdvance(sample) / static_cast<double>(sample.size());
    const double designed = DesignCharWidth * ScreenPixelsPerInch / 96;
    // An average width of 6.84 at 96 pixels per inch gives 120; one of 5 would give 88 and is
    // raised to 100.
    return static_cast<std::int16_t>(std::max(100L, std::lround(100 * width / designed)));
}

std::int16_t Scaled(int v)
{
    return static_cast<std::int16_t>(static_cast<std::int32_t>(v) * Unit() / 9600);
}

std::int16_t Unscaled(int v)
{
    // Without the test a unit of 0 would divide by zero.
    return Unit() == 0 ? static_cast<std::int16_t>(v) : static_cast<std::int16_t>(static_cast<std::int32_t>(v) * 9600 / Unit());
}

QRect ScaledRect(int left, int top, int width, int height)
{
    return {Scaled(left), Scaled(top), Scaled(width), Scaled(height)};
}

QSize ScaledSize(int width, int height)
{
    return {Scaled(width), Scaled(height)};
}
