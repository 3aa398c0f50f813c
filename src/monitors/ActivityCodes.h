#pragma once

#include <cstdint>
#include <string>

// What a task does within a session (codes 1002 to 1006); empty for any other code.
[[nodiscard]] std::string SessionCodeText(std::uint16_t code);
// Which function a user works with (codes 3000 to 3012); empty for any other code.
[[nodiscard]] std::string UserInteractionCodeText(std::uint16_t code);
// The handshake of a session from its flags; empty when no handshake flag is set.
[[nodiscard]] std::string HandshakeName(std::uint32_t sessionFlags);
