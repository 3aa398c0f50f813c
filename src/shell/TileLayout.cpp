#include "TileLayout.h"

#include <algorithm>

std::vector<TTileRect> TileRects(int width, int height, int count, TTileMode mode)
{
    std::vector<TTileRect> rects;
    const int length = mode == TTileMode::Vertical ? width : height;
    for (int i = 0; i < count; ++i) {
        const int from = length * i / count;
        const int to = length * (i + 1) / count;
        rects.push_back(mode == TTileMode::Vertical ? TTileRect{from, 0, to - from, height}
                                                    : TTileRect{0, from, width, to - from});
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
            rowBottom -= rowHeight;
            rowHeight = 0;
        }
        places.push_back({left, rowBottom - icon.Height, icon.Width, icon.Height});
        left += icon.Width;
        rowHeight = std::max(rowHeight, icon.Height);
    }
    return places;
}
