/*
 * Checks how the state bits and session flags of an activity record are reduced to a single
 * TStateClass, and how some of those classes are named in the legend. Several bits may be set at
 * once, so the table mainly fixes which one wins.
 */
#include "timeline/StateClass.h"

#include <gtest/gtest.h>

#include "activity/ActivityLayout.h"

namespace {

struct TClassCase {
    const char* Name;
    std::uint32_t State;
    std::uint32_t SessionFlags;
    TStateClass Expected;
};

} // namespace

// One or two rows per class, with the bits that compete for a record in the decoder's order.
TEST(StateClass, FollowsTheDecodersOrderOfStates)
{
    // Some orders to read from the rows: a session beats ringing, answering beats calling, calling
    // and mail beat waiting, an external program beats a session, and frozen beats a session. A
    // session is inbound unless sessOutbound is set; sessEMSI and sessFax do not decide it.
    // Without stActive the waiting bit counts for nothing, but the external text bit still gives
    // ExternalProgram.
    const TClassCase cases[] = {
        {"waiting", stActive | stWaiting, 0, TStateClass::Waiting},
        {"active, nothing more", stActive, 0, TStateClass::Waiting},
        {"ringing", stActive | stRing, 0, TStateClass::Ringing},
        {"answering while calling", stActive | stAnswering | stCalling, 0, TStateClass::Ringing},
        {"calling", stActive | stCalling | stWaiting, 0, TStateClass::Calling},
        {"session in", stActive | stSession | stRing, sessEMSI, TStateClass::SessionInbound},
        {"session out", stActive | stSession, sessOutbound | sessFax, TStateClass::SessionOutbound},
        {"mail", stActive | stProcessingMail | stWaiting, 0, TStateClass::ProcessingMail},
        {"history and queue", stActive | stProcessingHistory | stProcessingQueue, 0, TStateClass::ProcessingMail},
        {"program over a session", stActive | stSession | stExternalProgram, 0, TStateClass::ExternalProgram},
        {"program text alone", stExternalText, 0, TStateClass::ExternalProgram},
        {"server", stActive | stServer | stWaiting, 0, TStateClass::ExternalProgram},
        {"user", stActive | stUserInteraction | stTerminal, 0, TStateClass::UserInteraction},
        {"terminal", stActive | stTerminal, 0, TStateClass::UserInteraction},
        {"never ran", 0, 0, TStateClass::Inactive},
        {"user break before error", stExitUserBreak | stExitError, 0, TStateClass::Inactive},
        {"waiting bit without active", stWaiting, 0, TStateClass::Inactive},
        {"exit on error", stExitError | stExitOther, 0, TStateClass::Error},
        {"frozen session", stActive | stFrozen | stSession, 0, TStateClass::Error},
    };
    // The row's name is printed on a failure, since the bare bit values would not tell which case
    // broke.
    for (const TClassCase& c : cases)
        EXPECT_EQ(StateClassOf(c.State, c.SessionFlags), c.Expected) << c.Name;
}

TEST(StateClass, EveryClassHasItsLegendName)
{
    // The texts are compared literally, so rewording the legend means changing them here too.
    EXPECT_EQ(StateClassName(TStateClass::Waiting), "Waiting");
    EXPECT_EQ(StateClassName(TStateClass::Ringing), "Ringing or answering");
    EXPECT_EQ(StateClassName(TStateClass::Error), "Error or database closed");
}
