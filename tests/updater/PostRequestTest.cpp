/*
 * Checks how an argument list and a TASK text become a filled request or a refusal, with no
 * database involved. ReadPostRequest gets both as plain values, so the environment of the test run
 * plays no part. Task number parsing, upper-casing and the message texts are tested on their own.
 * One test changes the process-wide character locale and has to put it back for those that follow.
 */
#include "updater/PostRequest.h"

#include <clocale>
#include <gtest/gtest.h>

#include "updater/UpperCase.h"

TEST(ParseTaskNumber, AcceptedAndRefusedValues)
{
    // An expected value of -1 marks a text that must be refused. A $ starts hexadecimal digits, so
    // +$1a is 1 * 16 + 10 = 26, and $100 is 256, one past the largest task number. Spaces may lead
    // but not trail, and a tab is not accepted in their place.
    const std::pair<const char*, int> rows[] = {
        {"7", 7},     {" 7", 7},    {"   +7", 7},  {"0", 0},     {"-0", 0},     {"255", 255},
        {"$FF", 255}, {"$ff", 255}, {"+$1a", 26},  {"007", 7},   {"7 ", -1},    {"7a", -1},
        {"+", -1},    {"-", -1},    {"$", -1},     {"256", -1},  {"-1", -1},    {"65536", -1},
        {"$100", -1}, {"0x10", -1}, {"- 5", -1},   {"\t7", -1},  {"99999999999999999999", -1},
        {"1A", -1},   {"$-1", -1},
    };
    for (const auto& [text, expected] : rows) {
        const auto parsed = ParseTaskNumber(text);
        if (expected < 0)
            EXPECT_FALSE(parsed.has_value()) << '"' << text << '"';
        else
            EXPECT_EQ(parsed.value_or(0) + (parsed ? 0 : 1000), expected) << '"' << text << '"';
    }
}

namespace {

struct Case {
    const char* Name;
    std::vector<std::string> Args;
    const char* Task;
    TPostOutcome Outcome;
};

TPostOutcome Read(const Case& c, TPostRequest& request)
{
    return ReadPostRequest(c.Args, c.Task, request);
}

} // namespace

TEST(ReadPostRequest, Outcomes)
{
    // The rows also fix which complaint wins: a missing TASK is reported before a bad command.
    // --help counts only as the sole argument; with a second one it is simply the folder.
    const Case cases[] = {
        {"no arguments", {}, nullptr, TPostOutcome::NoArguments},
        {"help alone, without TASK", {"--help"}, nullptr, TPostOutcome::ShowHelp},
        {"version alone, without TASK", {"--version"}, nullptr, TPostOutcome::ShowVersion},
        {"help with a command is a folder", {"--help", "STOP"}, "1", TPostOutcome::Ok},
        {"help with a command still needs TASK", {"--help", "STOP"}, nullptr, TPostOutcome::NoTask},
        {"version in second place is a command", {"/tb", "--version"}, "1", TPostOutcome::BadCommand},
        {"no TASK", {"/tb", "STOP"}, nullptr, TPostOutcome::NoTask},
        {"empty TASK", {"/tb", "STOP"}, "", TPostOutcome::NoTask},
        {"TASK before arguments", {"/tb", "BOGUS"}, nullptr, TPostOutcome::NoTask},
        {"bad TASK", {"/tb", "STOP"}, "256", TPostOutcome::BadTask},
        {"bad command", {"/tb", "RUN"}, "1", TPostOutcome::BadCommand},
        {"folder only", {"/tb"}, "1", TPostOutcome::BadCommand},
        {"folder and verbose", {"/tb", "VERBOSE"}, "1", TPostOutcome::BadCommand},
        {"start without name", {"/tb", "START"}, "1", TPostOutcome::NoProgramName},
        {"start with empty name", {"/tb", "start", ""}, "1", TPostOutcome::NoProgramName},
        {"19 characters", {"/tb", "START", "1234567890123456789"}, "1", TPostOutcome::Ok},
        {"20 characters", {"/tb", "START", "12345678901234567890"}, "1", TPostOutcome::ProgramNameTooLong},
        {"stop", {"/tb", "stop"}, "1", TPostOutcome::Ok},
        {"late verbose", {"/tb", "stop", "VERBOSE"}, "1", TPostOutcome::Ok},
        {"verbose elsewhere is a name", {"/tb", "START", "VERBOSE"}, "1", TPostOutcome::Ok},
    };
    for (const Case& c : cases) {
        TPostRequest request;
        EXPECT_EQ(Read(c, request), c.Outcome) << c.Name;
    }
}

TEST(ReadPostRequest, VerboseStartWithText)
{
    TPostRequest r;
    ASSERT_EQ(ReadPostRequest({"/mail/Tb", "verbose", "start", "MyProg_1.0", "Some_text", "Extra"}, " 7", r),
              TPostOutcome::Ok);
    EXPECT_EQ(r.TaskNumber, 7);
    EXPECT_EQ(r.DatabaseFolder, "/mail/Tb/");
    EXPECT_TRUE(r.Verbose);
    EXPECT_TRUE(r.IsStart);
    EXPECT_EQ(r.ProgramName, "MyProg 1.0");
    EXPECT_EQ(r.ActivityInfo, "Some text");
}

TEST(ReadPostRequest, StopAndFolderSeparator)
{
    TPostRequest r;
    ASSERT_EQ(ReadPostRequest({"/tb/", "STOP", "VERBOSE"}, "$FF", r), TPostOutcome::Ok);
    EXPECT_EQ(r.TaskNumber, 255);
    EXPECT_EQ(r.DatabaseFolder, "/tb/");
    // VERBOSE counts only between the folder and the command; after STOP it is accepted without
    // effect.
    EXPECT_FALSE(r.Verbose);
    EXPECT_FALSE(r.IsStart);
    EXPECT_TRUE(r.ProgramName.empty());
}

TEST(ReadPostRequest, TextsAreStoredInTheOemCharacterSet)
{
    // Copied into a string because a later setlocale call may overwrite the text its result points
    // to.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
    TPostRequest r;
    // 19 stored characters, 20 bytes as typed: the limit counts stored characters.
    const std::string name = "Caf\xC3\xA9_12345678901234";
    // The checks from here on are EXPECT, not ASSERT, so that a failure still reaches the line
    // that restores the locale.
    EXPECT_EQ(ReadPostRequest({"/tb", "START", name, "\xE2\x82\xAC_5"}, "1", r), TPostOutcome::Ok);
    EXPECT_EQ(r.ProgramName, "Caf\x82 12345678901234");
    EXPECT_EQ(r.ActivityInfo, "? 5");
    EXPECT_EQ(ReadPostRequest({"/tb", "START", "Prog", std::string(300, 'x')}, "1", r), TPostOutcome::Ok);
    // Longer text is cut without an error, unlike a long name; 255 is the most that the record's
    // single length byte can count.
    EXPECT_EQ(r.ActivityInfo.size(), 255u);
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(UpperCase, OnlyLettersAToZChange)
{
    EXPECT_EQ(UpperCase("verbose-Start_1.0"), "VERBOSE-START_1.0");
    EXPECT_EQ(UpperCase("\x82\xE9"), "\x82\xE9");
}

TEST(OutcomeMessage, Texts)
{
    // Of these texts only this one carries its own newline, so a caller that adds one prints a
    // blank line after it.
    EXPECT_EQ(OutcomeMessage(TPostOutcome::NoTask), "No TASK environment setting found!\n");
    EXPECT_EQ(OutcomeMessage(TPostOutcome::BadTask), "TASK environment setting must be 0-255!");
    EXPECT_EQ(OutcomeMessage(TPostOutcome::BadCommand), "<command> must be START or STOP!");
    EXPECT_EQ(OutcomeMessage(TPostOutcome::NoProgramName), "<program_name_and_version> must be specified!");
    EXPECT_EQ(OutcomeMessage(TPostOutcome::ProgramNameTooLong),
              "Maximum length of <program_name_and_version> is 19 characters!");
}
