#include "TaskCaption.h"

#include <cstdio>

std::string TaskCaption(std::int16_t task, std::string_view text)
{
    char number[16];
    std::snprintf(number, sizeof number, "[%-3d] * ", task);
    std::string caption = number;
    caption += text;
    return caption;
}
