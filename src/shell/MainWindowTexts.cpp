/*
 * Composes the main window's title, clock and problem texts from the arguments alone, keeping
 * nothing between calls.
 */
#include "MainWindowTexts.h"

#include "filelayer/ErrorCodes.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string FileNamePart(const std::string& path)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the
    // name.
    return path.substr(path.find_last_of('/') + 1);
}

// Only ASCII letters: the name is shown, never matched, and UTF-8 bytes stay whole.
std::string LowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

std::string MainWindowTitle(const std::string& currentTitle, const std::string& currentProfile)
{
    std::string title = currentTitle.empty() ? std::string(ApplicationTitle) + " " : currentTitle;
    // Cutting at the asterisk lets a new profile replace the old one: "App * old.ini" with
    // "/x/New.INI" becomes "App * new.ini". Without an asterisk the whole title is kept.
    title = title.substr(0, title.find('*'));
    if (currentProfile.empty())
        return title + "* No profile";
    return title + "* " + LowerAscii(FileNamePart(currentProfile));
}

std::string ClockText(const TDateTime& now, bool databaseOpen)
{
    // "23:59*" and its terminator take 7 bytes; snprintf would cut a longer text rather than
    // overrun.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d%s", now.Hour, now.Minute, databaseOpen ? "" : "*");
    return text;
}

std::string NoAnswerText(const std::string& folder, const TDateTime& since)
{
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", since.Hour, since.Minute, since.Second);
    return "No answer from " + folder + " since " + time;
}

std::string DatabaseProblemText(const std::string& file, std::uint16_t error)
{
    const std::string why = error != 0 ? ErrorText(error) : "it is not an activity database";
    return file + " could not be opened (" + why + "). File > Properties sets its folder.";
}
