/*
 * Finds the display names for the codes and session flags of an activity record. The two code
 * tables cover consecutive codes, so CodeText subtracts the first code to get the index, while
 * handshakes are searched in table order by flag bit. A value without an entry gives an empty
 * string, which callers can test to choose another text.
 */
#include "ActivityCodes.h"

#include <array>

#include "activity/ActivityLayout.h"

namespace {

constexpr std::uint16_t FirstSessionCode = 1002;
// The position is the code: 1004 is index 2, "Sending file". An entry inserted in the middle would
// shift the texts of the codes after it.
constexpr std::array<const char*, 5> SessionTexts = {
    "Receiving file", "Receiving fax", "Sending file", "Sending fax", "Processing file requests",
};

constexpr std::uint16_t FirstUserInteractionCode = 3000;
constexpr std::array<const char*, 13> UserInteractionTexts = {
    "Console services",     "Transmit files",         "Request files",        "Static queue manager",
    "Editor",               "Configuration",          "Shell",                "Function key execute",
    "Mail history browser", "Undialable manager",     "Force poll (STQ)",     "Change destination (STQ)",
    "Nodelist maintenance",
};

struct THandshake {
    std::uint32_t Flag;
    const char* Name;
};
// The first flag set names the handshake.
constexpr std::array<THandshake, 4> Handshakes = {{
    {sessFTS1, "FTS1"}, {sessFTS6, "FTS6"}, {sessEMSI, "EMSI"}, {sessFax, "FAX"},
}};

template <std::size_t N>
std::string CodeText(const std::array<const char*, N>& texts, std::uint16_t first, std::uint16_t code)
{
    // The lower bound is tested first, as a negative difference would turn into a huge index.
    if (code < first || static_cast<std::size_t>(code - first) >= N)
        return "";
    return texts[code - first];
}

} // namespace

std::string SessionCodeText(std::uint16_t code)
{
    return CodeText(SessionTexts, FirstSessionCode, code);
}

std::string UserInteractionCodeText(std::uint16_t code)
{
    return CodeText(UserInteractionTexts, FirstUserInteractionCode, code);
}

std::string HandshakeName(std::uint32_t sessionFlags)
{
    for (const auto& handshake : Handshakes)
        if ((sessionFlags & handshake.Flag) != 0)
            return handshake.Name;
    return "";
}
