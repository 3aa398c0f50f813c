#include "OemCodePage.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <iconv.h>

namespace {

constexpr char32_t Unknown = 0xFFFD;

char32_t ConvertOne(iconv_t cd, std::uint8_t oem)
{
    char in = static_cast<char>(oem);
    unsigned char out[4]{};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 0)
        return Unknown;
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
}

} // namespace

TOemCodePage::TOemCodePage(const char* codePage)
{
    iconv_t cd = iconv_open("UTF-32LE", codePage);
    for (unsigned c = 0; c < Table.size(); ++c)
        Table[c] = cd == reinterpret_cast<iconv_t>(-1) ? (c < 128 ? c : Unknown) : ConvertOne(cd, static_cast<std::uint8_t>(c));
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
}

std::uint8_t TOemCodePage::FromUnicode(char32_t code) const
{
    if (code < 128 && Table[code] == code)
        return static_cast<std::uint8_t>(code);
    for (unsigned c = 0; c < Table.size(); ++c)
        if (Table[c] == code && code != Unknown)
            return static_cast<std::uint8_t>(c);
    return '?';
}

const TOemCodePage& OemCodePage()
{
    static const TOemCodePage codePage;
    return codePage;
}

std::string LocaleToOem(const std::string& text)
{
    std::string oem;
    std::mbstate_t state{};
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        wchar_t wide = 0;
        std::size_t used = std::mbrtowc(&wide, next, left, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
            // A byte the locale cannot read is one unrepresentable character.
            oem += '?';
            state = {};
            used = 1;
        } else {
            oem += static_cast<char>(OemCodePage().FromUnicode(static_cast<char32_t>(wide)));
            used = used == 0 ? 1 : used;
        }
        next += used;
        left -= used;
    }
    return oem;
}

std::string OemToLocale(const std::string& text)
{
    std::string out;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (const char c : text) {
        const auto wide = static_cast<wchar_t>(OemCodePage().ToUnicode(static_cast<std::uint8_t>(c)));
        const std::size_t n = std::wcrtomb(bytes, wide, &state);
        if (n == static_cast<std::size_t>(-1)) {
            out += '?';
            state = {};
        } else {
            out.append(bytes, n);
        }
    }
    return out;
}
