/*
 * Checks the store behind the timeline: per task a ring of stretches, each with a class, two texts
 * and its bounds. Change records a live state and thereby ends the one before; Add puts in a
 * finished stretch known from elsewhere; Stretches answers for a span of time. The tests fix what
 * is refused, what is dropped with age or for lack of room, and how the bounds are reported.
 */
#include "timeline/StateHistory.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Stands outside the unnamed namespace because GoogleTest finds it through the namespace of
// TStateStretch.
void PrintTo(const TStateStretch& s, std::ostream* out)
{
    *out << static_cast<int>(s.Class) << " '" << s.Brief << "' '" << s.Detail << "' " << s.Began << "-" << s.Ended
         << (s.Open ? " open" : "");
}

namespace {

constexpr std::uint32_t T0 = 1717401600; // 2024-06-03 08:00:00
constexpr std::uint16_t Task = 7;

// The detail comes last here, unlike in the struct, so that the many stretches without one can
// leave it out.
TStateStretch Stretch(TStateClass cls, const char* brief, std::uint32_t began, std::uint32_t ended, bool open = false,
                      const char* detail = "")
{
    return {cls, brief, detail, began, ended, open};
}

class StateHistory : public ::testing::Test {
protected:
    void Wait(std::uint32_t at) { History.Change(Task, TStateClass::Waiting, "Waiting", "", at); }
    void Call(std::uint32_t at, const char* who = "2:280/1")
    {
        History.Change(Task, TStateClass::Calling, "Calling", who, at);
    }
    [[nodiscard]] std::vector<TStateStretch> All(std::uint32_t now) const
    {
        return History.Stretches(Task, 0, now);
    }

    TStateHistory History;
};

} // namespace

TEST_F(StateHistory, EachChangeEndsTheStretchBeforeAndTheLastRunsToTheQuestionsEnd)
{
    Wait(T0);
    Call(T0 + 60);
    Wait(T0 + 90);
    // The last stretch has no end of its own yet: it is reported as open and ends at the asked T0
    // + 100.
    EXPECT_EQ(All(T0 + 100), (std::vector<TStateStretch>{
                                 Stretch(TStateClass::Waiting, "Waiting", T0, T0 + 60),
                                 Stretch(TStateClass::Calling, "Calling", T0 + 60, T0 + 90, false, "2:280/1"),
                                 Stretch(TStateClass::Waiting, "Waiting", T0 + 90, T0 + 100, true),
                             }));
    EXPECT_TRUE(History.Known(Task));
    EXPECT_FALSE(History.Known(Task + 1));
}

TEST_F(StateHistory, TheSameStateAgainOrAnEarlierTimeChangesNothing)
{
    Call(T0);
    const std::uint64_t revision = History.Revision();
    Call(T0 + 30);
    // One second before the running stretch began. Time may not run backwards in the ring, so the
    // change is refused and the revision stays as it was.
    Wait(T0 - 1);
    EXPECT_EQ(History.Revision(), revision);
    Call(T0 + 40, "2:280/2");
    EXPECT_EQ(All(T0 + 50).size(), 2u) << "another detail is another stretch";
    EXPECT_GT(History.Revision(), revision);
}

TEST_F(StateHistory, AQuestionGetsTheStretchesThatReachIntoItWithTheirOwnBounds)
{
    Wait(T0);
    Call(T0 + 100);
    Wait(T0 + 200);
    Call(T0 + 300);
    // The question covers 150 to 250, the answers are 100 to 200 and 200 to 300: stretches are
    // returned whole, not clipped.
    const auto middle = History.Stretches(Task, T0 + 150, T0 + 250);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0], Stretch(TStateClass::Calling, "Calling", T0 + 100, T0 + 200, false, "2:280/1"));
    EXPECT_EQ(middle[1], Stretch(TStateClass::Waiting, "Waiting", T0 + 200, T0 + 300));
    // At the single moment T0 + 200 the call has just ended and does not count, while the waiting
    // that begins there does.
    EXPECT_TRUE(History.Stretches(Task, T0 + 200, T0 + 200).size() == 1) << "a stretch ending at t0 is not in it";
}

TEST_F(StateHistory, KeepsOneDayAndDropsWholeStretchesOnly)
{
    Wait(T0);
    Call(T0 + 3600);
    Wait(T0 + 7200);
    // The day now begins at T0 + 5400. The waiting stretch ended at T0 + 3600 and goes; the call
    // from T0 + 3600 to T0 + 7200 reaches into the day and stays with its full bounds.
    Call(T0 + TStateHistory::Span + 5400);
    const auto kept = All(T0 + TStateHistory::Span + 5400);
    ASSERT_EQ(kept.size(), 3u) << "the first stretch ended more than a day ago";
    EXPECT_EQ(kept[0].Began, T0 + 3600) << "the call that reaches into the day still shows";
}

TEST_F(StateHistory, AFullRingDropsTheOldestAndGrowsNoFurther)
{
    const std::size_t changes = TStateHistory::RingSize + 10;
    // Calls and waits alternate, because a repeated state would add nothing and the ring would not
    // fill.
    for (std::uint32_t i = 0; i < changes; ++i)
        i % 2 ? Wait(T0 + i) : Call(T0 + i);
    const auto kept = All(T0 + changes);
    ASSERT_EQ(kept.size(), TStateHistory::RingSize);
    // Ten changes more than the ring holds push out the ten oldest, those from T0 to T0 + 9.
    EXPECT_EQ(kept.front().Began, T0 + 10);
    EXPECT_EQ(kept.back().Began, T0 + changes - 1);
    for (std::size_t i = 1; i < kept.size(); ++i)
        ASSERT_EQ(kept[i - 1].Ended, kept[i].Began) << "order kept across the wrap, at " << i;
}

TEST_F(StateHistory, LongTextsAreCutAtACharacterBoundary)
{
    const std::string detail = "Remote: " + std::string(61, 'x') + "\xC3\xA9";
    // The two-byte character takes the bytes BriefRoom - 2 and BriefRoom - 1. It is dropped whole,
    // since keeping only its first byte would leave broken UTF-8.
    const std::string brief = std::string(TStateHistory::BriefRoom - 2, 'b') + "\xC3\xA9";
    History.Change(Task, TStateClass::SessionInbound, brief, detail, T0);
    // A stretch that begins exactly at the end of the question is still part of the answer.
    const auto kept = All(T0);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Brief, brief.substr(0, TStateHistory::BriefRoom - 2));
    EXPECT_EQ(kept[0].Detail, detail.substr(0, TStateHistory::DetailRoom - 1));
    // The cut text is the same state: nothing is added for it again.
    History.Change(Task, TStateClass::SessionInbound, brief, detail, T0 + 5);
    EXPECT_EQ(All(T0 + 5).size(), 1u);
}

TEST_F(StateHistory, StretchesKnownAfterwardsComeBeforeTheLiveOnes)
{
    History.Add(Task, TStateClass::SessionOutbound, "Session (Outbound)", "Remote: Hub", T0, T0 + 65);
    // Begins at T0 + 60, before the first one has ended at T0 + 65, and is therefore refused.
    History.Add(Task, TStateClass::SessionInbound, "Session (Inbound)", "", T0 + 60, T0 + 70);
    Wait(T0 + 30);
    // The first live change after the known session. Nothing is recorded from T0 + 65 to T0 + 100,
    // and the session is not stretched to fill that time.
    Wait(T0 + 100);
    EXPECT_EQ(All(T0 + 120), (std::vector<TStateStretch>{
                                 Stretch(TStateClass::SessionOutbound, "Session (Outbound)", T0, T0 + 65, false,
                                         "Remote: Hub"),
                                 Stretch(TStateClass::Waiting, "Waiting", T0 + 100, T0 + 120, true),
                             }))
        << "an overlapping stretch and a change inside the known one are refused; between them is a gap";
}
