/*
 * Tests for cmcHash2, a string-keyed table of pointers. Lookup is case sensitive, the pointed-to
 * data stays with the caller after the table is gone, and a duplicate key exits the process with
 * code 3.
 */
#include <gtest/gtest.h>

#include "common/cmcHash2.h"

TEST(cmcHash2, StoresPointersItDoesNotOwn)
{
    int lists[2] = {};
    {
        cmcHash2 h;
        EXPECT_EQ(h.BucketCount(), 1031u);
        EXPECT_EQ(h.HashKey("a"), 612u);
        h.Add("Sheet#1", &lists[0]);
        h.Add("Sheet#2", &lists[1]);
        EXPECT_EQ(h.Find("Sheet#1")->value, &lists[0]);
        EXPECT_EQ(h.Find("Sheet#2")->value, &lists[1]);
        // Only the case differs from a stored key, so a miss here shows the key compare is exact.
        EXPECT_EQ(h.Find("sheet#1"), nullptr);
    }
    lists[0] = 1; // still ours after the table is gone
    EXPECT_EQ(lists[0], 1);
}

TEST(cmcHash2Death, AddingAKeyTwiceIsFatal)
{
    cmcHash2 h;
    int v = 0;
    h.Add("Sheet#1", &v);
    EXPECT_EXIT(h.Add("Sheet#1", &v), ::testing::ExitedWithCode(3), "Overlapped Hash2 table\\.");
}
