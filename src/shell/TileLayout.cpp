/*
 * Works out window places as plain rectangles and touches no window itself. TileRects goes over
 * the sizes twice: first to find the room the fixed windows leave and how many share it, then to
 * lay the strips end to end. IconRects fills rows from the bottom upward.
 */
#include "TileLayout.h"

#include <algorithm>

std::vector<TTileRect> TileRects(int width, int height, int count, TTileMode mode)
{
    // Default rectangles have a Width of 0, so every window shares; a negative count gives an
    // empty list.
    return TileRects(width, height, std::vector<TTileRect>(static_cast<std::size_t>(std::max(0, count))), mode);
}

std::vector<TTileRect> TileRects(int width, int height, const std::vector<TTileRect>& fixedSizes, TTileMode mode,
                                 int minimum)
{
    const bool sideBySide = mode == TTileMode::Vertical;
    int fixedLength = 0;
    int shared = 0;
    for (const TTileRect& size : fixedSizes) {
        if (size.Width > 0)
            fixedLength += sideBySide ? size.Width : size.Height;
        else
            ++shared;
    }
    const int room = std::max(0, (sideBySide ? width : height) - fixedLength);
    std::vector<TTileRect> rects;
    int at = 0;
    int strip = 0;
    for (const TTileRect& size : fixedSizes) {
        int length = sideBySide ? size.Width : size.Height;
        int across = sideBySide ? size.Height : size.Width;
        if (size.Width <= 0) {
            // Differences of running totals lose no pixel to rounding: a room of 100 for 3 windows
            // gives 33, 33 and 34. shared is above 0 here, as the first loop counted this window.
            length = std::max(minimum, room * (strip + 1) / shared - room * strip / shared);
            across = sideBySide ? height : width;
            ++strip;
        }
        rects.push_back(sideBySide ? TTileRect{at, 0, length, across} : TTileRect{0, at, across, length});
        at += length;
    }
    return rects;
}

std::vector<TTileRect> IconRects(const std::vector<TTileRect>& icons, int width, int height)
{
    std::vector<TTileRect> places;
    int left = 0;
    int rowBottom = height;
    int rowHeight = 0;
    for (const TTileRect& icon : icons) {
        if (left > 0 && left + icon.Width > width) {
            left = 0;
            // The tallest icon of the finished row decides how far up the next one starts.
            rowBottom -= rowHeight;
            rowHeight = 0;
        }
        places.push_back({left, rowBottom - icon.Height, icon.Width, icon.Height});
        left += icon.Width;
        rowHeight = std::max(rowHeight, icon.Height);
    }
    return places;
}
