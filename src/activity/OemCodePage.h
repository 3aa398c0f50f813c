#pragma once

#include <array>
#include <cstdint>
#include <string>

// The mailer's texts are stored in the OEM (DOS) character set, code page 437 by default.
class TOemCodePage {
public:
    // Builds the 256-character table through iconv; characters iconv cannot name stay unknown.
    explicit TOemCodePage(const char* codePage = "CP437");

    [[nodiscard]] char32_t ToUnicode(std::uint8_t oem) const { return Table[oem]; }
    // The OEM character for a code point, or '?' when the code page has none.
    [[nodiscard]] std::uint8_t FromUnicode(char32_t code) const;

private:
    std::array<char32_t, 256> Table{};
};

const TOemCodePage& OemCodePage();

// Converts text in the encoding of the current C locale (LC_CTYPE) into OEM characters.
std::string LocaleToOem(const std::string& text);
// Converts OEM characters into the encoding of the current C locale.
std::string OemToLocale(const std::string& text);
