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
    EXPECT_EQ(IconRects(icons, 400, 300),
              (Rects{{0, 270, 160, 30}, {160, 270, 160, 30}, {0, 240, 160, 30}, {160, 246, 160, 24}}));
}

TEST(IconRects, AnIconWiderThanTheAreaStillGetsARowOfItsOwn)
{
    const Rects icons{{0, 0, 500, 30}, {0, 0, 100, 30}};
    EXPECT_EQ(IconRects(icons, 400, 300), (Rects{{0, 270, 500, 30}, {0, 240, 100, 30}}));
}
