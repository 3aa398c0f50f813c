/*
 * Checks the texts that the main window shows: the clock, the message about a silent database
 * folder, the window title and the reason a database did not open. Each text comes from a function
 * of its arguments alone, so the tests call them without a window. Only the conversion to local
 * time depends on the process, through the TZ variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <tuple>

#include "filelayer/ErrorCodes.h"
#include "shell/MainWindowTexts.h"

TEST(ClockText, HoursAndMinutesWithAnAsteriskWhileTheDatabaseIsClosed)
{
    // The seconds are 42 in each case and must not show up in the text.
    const std::tuple<int, int, bool, const char*> cases[] = {
        {9, 5, true, "09:05"},
        {9, 5, false, "09:05*"},
        {0, 0, true, "00:00"},
        {23, 59, false, "23:59*"},
    };
    for (const auto& [hour, minute, open, expected] : cases)
        EXPECT_EQ(ClockText({2024, 3, 1, hour, minute, 42}, open), expected) << hour << ':' << minute << ' ' << open;
}

TEST(NoAnswerText, FolderAndTheTimeOfTheLastAnswerWithSeconds)
{
    EXPECT_EQ(NoAnswerText("/srv/mailer/", {2024, 3, 1, 9, 5, 7}), "No answer from /srv/mailer/ since 09:05:07");
    EXPECT_EQ(NoAnswerText("//server/tb/", {2024, 3, 1, 23, 59, 59}), "No answer from //server/tb/ since 23:59:59");

    const char* zone = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer from getenv. The pointer itself is
    // later tested only for null, to tell an unset TZ from an empty one.
    const std::string kept = zone ? zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 1970 has 365 days, so the first term reaches 1 January 1971. 3661 seconds are one hour, one
    // minute and one second, so a mixed-up field would show.
    const auto moment = std::chrono::system_clock::from_time_t(365 * 86400 + 3661);
    EXPECT_EQ(LocalDateTime(moment), (TDateTime{1971, 1, 1, 1, 1, 1}));
    if (zone)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(MainWindowTitle, ProfileNameReplacesWhatFollowsTheFirstAsterisk)
{
    // "Monitor * a * b" is cut after its first asterisk and gets a blank and the lowered file
    // name. An empty title starts from the program's own.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // current title, current profile, new title
        {"", "", "Tollbrook Activity Monitor * No profile"},
        {"", "/home/op/Profiles/Night.MPR", "Tollbrook Activity Monitor * night.mpr"},
        {"Tollbrook Activity Monitor * night.mpr", "", "Tollbrook Activity Monitor * No profile"},
        {"Tollbrook Activity Monitor * night.mpr", "/p/DAY.MPR", "Tollbrook Activity Monitor * day.mpr"},
        {"Monitor * a * b", "x.mpr", "Monitor * x.mpr"},
        // No asterisk yet: nothing is cut and no blank is added.
        {"Monitor", "x.mpr", "Monitor* x.mpr"},
        {"", "Bare.MPR", "Tollbrook Activity Monitor * bare.mpr"},
        // Only ASCII letters are lowered; other characters stay as they are.
        {"", "/p/\xC3\x84RGER.MPR", "Tollbrook Activity Monitor * \xC3\x84rger.mpr"},
    };
    for (const auto& [current, profile, expected] : cases)
        EXPECT_EQ(MainWindowTitle(current, profile), expected) << '[' << current << "] [" << profile << ']';
}

TEST(DatabaseProblemText, NamesTheFileTheReasonAndWhereToSetTheFolder)
{
    // A code other than 0 is explained by ErrorText; 0 selects the wording for a wrong header.
    EXPECT_EQ(DatabaseProblemText("/srv/tb/ACTMONDB.TB", feFileNotFound),
              "/srv/tb/ACTMONDB.TB could not be opened (" + ErrorText(feFileNotFound) +
                  "). File > Properties sets its folder.");
    // Opened, but its header is not the mailer's.
    EXPECT_EQ(DatabaseProblemText("/srv/tb/ACTMONDB.TB", 0),
              "/srv/tb/ACTMONDB.TB could not be opened (it is not an activity database). File > Properties sets "
              "its folder.");
}
