/*
 * Checks that a task number is padded on the right to three columns inside brackets, and that the
 * state text follows after an asterisk.
 */
#include "monitors/TaskCaption.h"

#include <gtest/gtest.h>

TEST(TaskCaption, TaskNumberTakesThreeColumnsAtLeast)
{
    const std::pair<std::int16_t, const char*> cases[] = {
        {7, "[7  ]"}, {12, "[12 ]"}, {255, "[255]"}, {-1, "[-1 ]"},
    };
    for (const auto& [task, caption] : cases) {
        EXPECT_EQ(TaskNumberCaption(task), caption);
        EXPECT_EQ(TaskCaption(task, "Waiting"), std::string(caption) + " * Waiting");
    }
}
