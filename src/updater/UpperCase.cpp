/*
 * Upper-cases a to z byte by byte through a table built on first use, whatever the locale.
 */
#include "UpperCase.h"

const std::array<char, 256>& UpperCaseTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (unsigned c = 0; c < t.size(); ++c)
            t[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return t;
    }();
    return table;
}

std::string UpperCase(const std::string& text)
{
    std::string upper = text;
    // The cast keeps bytes above 127 from becoming negative indexes.
    for (char& c : upper)
        c = UpperCaseTable()[static_cast<unsigned char>(c)];
    return upper;
}
