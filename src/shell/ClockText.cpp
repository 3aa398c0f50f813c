/*
 * Formats the time with two-digit fields: 9:05 with the database closed gives "09:05*".
 */
#include "ClockText.h"

#include <cstdio>

std::string ClockText(const TDateTime& now, bool databaseOpen)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d%s", now.Hour, now.Minute, databaseOpen ? "" : "*");
    return text;
}
