/*
 * Checks that cmcFatal exits with code 3 after writing the message to stderr.
 */
#include <gtest/gtest.h>

#include "common/cmcFatal.h"

TEST(cmcFatal, EndsWithCode3AndTheMessageOnStderr)
{
    EXPECT_EXIT(cmcFatal("Out of cmcBuff element !"), ::testing::ExitedWithCode(3),
                "test_core_s[12]: Out of cmcBuff element !\n");
}
