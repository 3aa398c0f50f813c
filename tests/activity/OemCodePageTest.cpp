/*
 * Checks single characters against code page 437 and then whole strings between that page and the
 * locale's encoding. The string functions follow the process-wide LC_CTYPE, so those tests choose
 * a locale through LocaleScope first.
 */
#include "activity/OemCodePage.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

class LocaleScope {
public:
    // The name is copied into a string because the next setlocale call may overwrite the buffer it
    // returned.
    explicit LocaleScope(const char* name) : Saved(std::setlocale(LC_CTYPE, nullptr))
    {
        Active = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_CTYPE, Saved.c_str()); }
    bool Active = false;

private:
    std::string Saved;
};

} // namespace

TEST(OemCodePage, TableKnowsCodePage437)
{
    EXPECT_EQ(OemCodePage().ToUnicode('A'), U'A');
    EXPECT_EQ(OemCodePage().ToUnicode(0x81), U'\u00FC');
    EXPECT_EQ(OemCodePage().ToUnicode(0xC4), U'\u2500');
    EXPECT_EQ(OemCodePage().FromUnicode(U'\u00E9'), 0x82);
    EXPECT_EQ(OemCodePage().FromUnicode(U'\u20AC'), '?');
}

// The default table is compiled in; the system's converter, asked under another name of
// the same code page, must agree on every character.
TEST(OemCodePage, BuiltInTableMatchesTheSystemConverter)
{
    const TOemCodePage fromConverter("IBM437");
    // Code page 437 has a letter at 0x80, so the replacement character there means that no
    // converter was found.
    if (fromConverter.ToUnicode(0x80) == U'\uFFFD')
        GTEST_SKIP() << "no IBM437 converter on this system";
    for (unsigned c = 0; c < 256; ++c)
        EXPECT_EQ(OemCodePage().ToUnicode(static_cast<std::uint8_t>(c)), fromConverter.ToUnicode(static_cast<std::uint8_t>(c)))
            << "character " << c;
}

TEST(OemCodePage, LocaleTextBothWays)
{
    LocaleScope utf8("C.UTF-8");
    ASSERT_TRUE(utf8.Active);
    // The euro sign is one character of three bytes and gives one question mark; in the "C" locale
    // below, each non-ASCII byte gives its own.
    EXPECT_EQ(LocaleToOem("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\x82 ?");
    EXPECT_EQ(LocaleToOem("bad \xFF byte"), "bad ? byte");
    EXPECT_EQ(OemToLocale("Caf\x82 \xC4"), "Caf\xC3\xA9 \xE2\x94\x80");
}

TEST(OemCodePage, PlainLocaleKeepsAsciiOnly)
{
    LocaleScope plain("C");
    ASSERT_TRUE(plain.Active);
    EXPECT_EQ(LocaleToOem("Mail\xC3\xA9"), "Mail??");
}
