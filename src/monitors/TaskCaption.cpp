/*
 * Builds captions from a task number padded to a common width.
 */
#include "TaskCaption.h"

#include <cstdio>

std::string TaskNumberCaption(std::int16_t task)
{
    char number[16];
    // Task 7 gives "[7  ]"; a longer number such as 1234 is not cut.
    std::snprintf(number, sizeof number, "[%-3d]", task);
    return number;
}

std::string TaskCaption(std::int16_t task, std::string_view text)
{
    std::string caption = TaskNumberCaption(task) + " * ";
    caption += text;
    return caption;
}
