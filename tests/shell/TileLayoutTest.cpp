/*
 * Checks how an area is shared out between windows and icons, by comparing whole lists of
 * rectangles. Tiles are strips in the order asked for, sized either equally by a count or by a
 * list in which an empty rectangle means resizable. Icons keep their own size and are only given a
 * place.
 */
#include "shell/TileLayout.h"

#include <gtest/gtest.h>

namespace {

using Rects = std::vector<TTileRect>;

} // namespace

TEST(TileRects, VerticalStandsSideBySideHorizontalLiesOneAboveTheOther)
{
    EXPECT_EQ(TileRects(900, 600, 3, TTileMode::Vertical),
              (Rects{{0, 0, 300, 600}, {300, 0, 300, 600}, {600, 0, 300, 600}}));
    EXPECT_EQ(TileRects(900, 600, 3, TTileMode::Horizontal),
              (Rects{{0, 0, 900, 200}, {0, 200, 900, 200}, {0, 400, 900, 200}}));
}

TEST(TileRects, StripsCoverTheAreaWithoutGapsOrOverlap)
{
    // 301 / 3 is 100 with 1 left over, and the last strip takes it, so the right edge is 200 + 101
    // = 301.
    const Rects rects = TileRects(301, 100, 3, TTileMode::Vertical);
    EXPECT_EQ(rects, (Rects{{0, 0, 100, 100}, {100, 0, 100, 100}, {200, 0, 101, 100}}));
    EXPECT_EQ(TileRects(50, 7, 2, TTileMode::Horizontal), (Rects{{0, 0, 50, 3}, {0, 3, 50, 4}}));
}

TEST(TileRects, OneWindowTakesTheWholeAreaNoneTakesNothing)
{
    EXPECT_EQ(TileRects(640, 480, 1, TTileMode::Horizontal), (Rects{{0, 0, 640, 480}}));
    EXPECT_TRUE(TileRects(640, 480, 0, TTileMode::Vertical).empty());
}

TEST(IconRects, RowsFromTheBottomLeftWrappingUpwards)
{
    const Rects icons{{0, 0, 160, 30}, {0, 0, 160, 30}, {0, 0, 160, 30}, {0, 0, 160, 24}};
    // Two icons fill 320 of 400, so a third would need 480 and starts a new row. The low icon
    // stands on its row's bottom line: 270 - 24 = 246.
    EXPECT_EQ(IconRects(icons, 400, 300),
              (Rects{{0, 270, 160, 30}, {160, 270, 160, 30}, {0, 240, 160, 30}, {160, 246, 160, 24}}));
}

TEST(IconRects, AnIconWiderThanTheAreaStillGetsARowOfItsOwn)
{
    const Rects icons{{0, 0, 500, 30}, {0, 0, 100, 30}};
    EXPECT_EQ(IconRects(icons, 400, 300), (Rects{{0, 270, 500, 30}, {0, 240, 100, 30}}));
}

TEST(TileRects, FixedSizesKeepTheirSizeAndTheOthersShareTheRest)
{
    // A fixed 363 x 344, a resizable one and a fixed 110 x 60, side by side in 900 x 600.
    const Rects sizes{{0, 0, 363, 344}, {}, {0, 0, 110, 60}};
    // The resizable window gets 900 - 363 - 110 = 427 across here, and 600 - 344 - 60 = 196 down
    // below.
    EXPECT_EQ(TileRects(900, 600, sizes, TTileMode::Vertical),
              (Rects{{0, 0, 363, 344}, {363, 0, 427, 600}, {790, 0, 110, 60}}));
    EXPECT_EQ(TileRects(900, 600, sizes, TTileMode::Horizontal),
              (Rects{{0, 0, 363, 344}, {0, 344, 900, 196}, {0, 540, 110, 60}}));
    // Too little room: the resizable one keeps its minimum and the last runs past the edge,
    // but none lies over another.
    EXPECT_EQ(TileRects(500, 600, sizes, TTileMode::Vertical, 80),
              (Rects{{0, 0, 363, 344}, {363, 0, 80, 600}, {443, 0, 110, 60}}));
}
