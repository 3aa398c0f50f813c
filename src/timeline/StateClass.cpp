#include "StateClass.h"

#include <array>

#include "activity/ActivityLayout.h"

namespace {

constexpr std::uint32_t ExitBits = stExitUserBreak | stExitReceivedMail | stExitInteractiveCaller | stExitError;

// The decoder names the first exit bit as the reason; only an error reason is an error.
bool ExitedOnError(std::uint32_t state)
{
    const std::uint32_t exits = state & ExitBits;
    const std::uint32_t lowest = exits & (~exits + 1);
    return lowest == stExitError;
}

TStateClass IdleClass(std::uint32_t state)
{
    if (state & stServer)
        return TStateClass::ExternalProgram;
    if (!(state & stActive))
        return ExitedOnError(state) ? TStateClass::Error : TStateClass::Inactive;
    // A running task that tells nothing more is as good as waiting.
    return TStateClass::Waiting;
}

} // namespace

TStateClass StateClassOf(std::uint32_t state, std::uint32_t sessionFlags)
{
    if (state & (stExternalProgram | stExternalText))
        return TStateClass::ExternalProgram;
    // A frozen task serves no calls until someone looks at it.
    if (state & stFrozen)
        return TStateClass::Error;
    if (state & stSession)
        return sessionFlags & sessOutbound ? TStateClass::SessionOutbound : TStateClass::SessionInbound;
    if (state & (stRing | stAnswering))
        return TStateClass::Ringing;
    if (state & stCalling)
        return TStateClass::Calling;
    if (state & (stProcessingMail | stProcessingHistory | stProcessingQueue))
        return TStateClass::ProcessingMail;
    if (state & (stUserInteraction | stTerminal))
        return TStateClass::UserInteraction;
    return IdleClass(state);
}

std::string_view StateClassName(TStateClass stateClass)
{
    static constexpr std::array<std::string_view, StateClassCount> Names = {
        "Waiting",          "Ringing or answering", "Calling",          "Session inbound",    "Session outbound",
        "Processing mail",  "External program",     "User interaction", "Inactive or exited", "Error or database closed",
    };
    return Names[static_cast<std::size_t>(stateClass)];
}
