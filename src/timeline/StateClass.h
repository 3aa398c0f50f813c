#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What a line was doing, coarse enough to colour a strip of a timeline.
enum class TStateClass : std::uint8_t {
    Waiting,
    Ringing,
    Calling,
    SessionInbound,
    SessionOutbound,
    ProcessingMail,
    ExternalProgram,
    UserInteraction,
    Inactive,
    Error,
};
inline constexpr std::size_t StateClassCount = 10;

// The class of a decoded record, tested in the order in which the decoder picks its state
// text, so that a stretch's colour always agrees with its text.
[[nodiscard]] TStateClass StateClassOf(std::uint32_t state, std::uint32_t sessionFlags);

// The legend's name of a class.
[[nodiscard]] std::string_view StateClassName(TStateClass stateClass);
