/*
 * Checks the data behind the timeline's drawing: Build picks tasks and a span of hours from the
 * history and makes one strip per task, and StretchToolTip puts a stretch into words.
 */
#include "timeline/TimelineModel.h"

#include <gtest/gtest.h>

#include "common/DateTime.h"
#include "support/FixedDateTimeFormatter.h"

namespace {

const std::uint32_t T0 = DateTimeToUnix({2024, 6, 3, 8, 0, 0});

} // namespace

TEST(TimelineModel, StripsOfTheChosenTasksOrOfEveryKnownOneOverTheHours)
{
    TStateHistory history;
    history.Change(9, TStateClass::Waiting, "Waiting", "", T0 - 7200);
    history.Change(2, TStateClass::Calling, "Calling", "2:280/1", T0 - 600);
    TTimelineModel model;

    // An empty list of tasks means every known one, sorted by number and not by when it was first
    // seen.
    model.Build(history, {}, 1, T0);
    EXPECT_EQ(model.From(), T0 - 3600);
    EXPECT_EQ(model.To(), T0);
    ASSERT_EQ(model.Strips().size(), 2u);
    EXPECT_EQ(model.Strips()[0].Task, 2);
    EXPECT_EQ(model.Strips()[1].Task, 9);
    EXPECT_EQ(model.Strips()[1].Stretches.at(0).Began, T0 - 7200) << "bounds are the stretch's own";

    // Task 40 was chosen but has no states; it keeps its place with an empty strip.
    model.Build(history, {9, 40}, 24, T0);
    EXPECT_EQ(model.From(), T0 - 24 * 3600);
    ASSERT_EQ(model.Strips().size(), 2u);
    EXPECT_EQ(model.Strips()[1].Task, 40);
    EXPECT_TRUE(model.Strips()[1].Stretches.empty());
}

TEST(TimelineModel, ToolTipTellsTextsAndTimes)
{
    const TFixedDateTimeFormatter formatter;
    // An empty detail gets no line, and one equal to the brief text is not repeated. An open
    // stretch has "still so" for its end.
    const std::pair<TStateStretch, const char*> cases[] = {
        {{TStateClass::SessionInbound, "EMSI Session (Inbound)", "Remote: Hub", T0, T0 + 65, false},
         "EMSI Session (Inbound)\nRemote: Hub\nBegan: 2024-06-03, 08:00:00\nEnded: 2024-06-03, 08:01:05"},
        {{TStateClass::Waiting, "Waiting", "", T0, T0 + 5, true}, "Waiting\nBegan: 2024-06-03, 08:00:00\nEnded: still so"},
        {{TStateClass::ExternalProgram, "Packer 1.0", "Packer 1.0", T0, T0 + 1, false},
         "Packer 1.0\nBegan: 2024-06-03, 08:00:00\nEnded: 2024-06-03, 08:00:01"},
    };
    for (const auto& [stretch, expected] : cases)
        EXPECT_EQ(StretchToolTip(stretch, formatter), expected);
}
