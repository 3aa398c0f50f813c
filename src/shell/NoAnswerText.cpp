/*
 * Words the status text for a silent reader and turns a system clock moment into the local time it
 * shows.
 */
#include "NoAnswerText.h"

#include <cstdio>
#include <ctime>

std::string NoAnswerText(const std::string& folder, const TDateTime& since)
{
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", since.Hour, since.Minute, since.Second);
    return "No answer from " + folder + " since " + time;
}

TDateTime LocalDateTime(std::chrono::system_clock::time_point moment)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0: 125 and 0 become 2025 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
