/*
 * Translates between single-byte OEM text and Unicode through a 256-entry table indexed by the OEM
 * byte. The shared table is filled once, on the first call of OemCodePage(), from the built-in
 * array for CP437 or by one iconv call per byte for another code page. Both text converters pair
 * that table with the C library's multibyte functions, so their results follow the LC_CTYPE in
 * force when they are called. A character that the OEM table lacks or the locale cannot encode
 * comes out as '?'.
 */
#include "OemCodePage.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <iconv.h>

namespace {

// Marks table slots without a meaning; FromUnicode refuses to match it, or such a slot would be
// taken for a real character.
constexpr char32_t Unknown = 0xFFFD;

// The default code page's upper half, as iconv names it; kept here because tbpost starts
// for every program a task runs, and loading the converter cost more than the whole update.
constexpr std::array<char32_t, 128> Cp437High{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

char32_t ConvertOne(iconv_t cd, std::uint8_t oem)
{
    char in = static_cast<char>(oem);
    unsigned char out[4]{};
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    // Exactly four bytes must come out: a byte that yields no complete UTF-32 unit leaves outLeft
    // above 0 and counts as Unknown.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 0)
        return Unknown;
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
}

} // namespace

TOemCodePage::TOemCodePage(const char* codePage)
{
    if (std::strcmp(codePage, "CP437") == 0) {
        for (unsigned c = 0; c < 128; ++c) {
            Table[c] = c;
            Table[c + 128] = Cp437High[c];
        }
        return;
    }
    iconv_t cd = iconv_open("UTF-32LE", codePage);
    // Without a converter the lower 128 characters still map to themselves and the upper half
    // becomes Unknown.
    for (unsigned c = 0; c < Table.size(); ++c)
        Table[c] = cd == reinterpret_cast<iconv_t>(-1) ? (c < 128 ? c : Unknown) : ConvertOne(cd, static_cast<std::uint8_t>(c));
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
}

std::uint8_t TOemCodePage::FromUnicode(char32_t code) const
{
    // Shortcut for ASCII, taken only if the code page really keeps that character at its own
    // position.
    if (code < 128 && Table[code] == code)
        return static_cast<std::uint8_t>(code);
    // The lowest matching byte wins. In CP437, 0x00E9 stands third in the upper half, so the
    // search returns 130.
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
            // The conversion state is not usable after a failure, so it starts afresh one byte
            // further on.
            state = {};
            used = 1;
        } else {
            oem += static_cast<char>(OemCodePage().FromUnicode(static_cast<char32_t>(wide)));
            // mbrtowc answers 0 for a NUL character; stepping over one byte keeps the NUL in the
            // text and lets the loop end.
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
