#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Made-up systems a task holds sessions with. Texts are OEM characters (code page 437), as
// the mailer stores them.

struct TMailSystem {
    std::string Name;
    std::string Sysop;
    std::uint16_t Zone = 0;
    std::uint16_t Net = 0;
    std::uint16_t Node = 0;
    std::uint16_t Point = 0;
    std::string Location;
};

struct TFaxStation {
    // May be empty: not every fax machine sends its station name.
    std::string Station;
    std::string Number;
};

[[nodiscard]] const std::vector<TMailSystem>& MailSystems();
[[nodiscard]] const std::vector<TFaxStation>& FaxStations();

// Names of files that come in, go out, and are asked for.
[[nodiscard]] const std::vector<std::string>& InboundFileNames();
[[nodiscard]] const std::vector<std::string>& OutboundFileNames();
[[nodiscard]] const std::vector<std::string>& FileRequests();
