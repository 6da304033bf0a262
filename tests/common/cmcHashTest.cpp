/*
 * Tests for cmcHash, a chained table from string keys to integer values. They cover fixed bucket
 * numbers for known keys, the default of 1031 buckets, exact lookup, chaining of colliding keys,
 * and the exit with code 3 on a duplicate key.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/cmcHash.h"

TEST(cmcHash, HashValues)
{
    struct Case {
        uint32_t buckets;
        std::string key;
        uint32_t bucket;
    };
    // Each expected bucket lies below its table's bucket count, and the empty key lands in bucket
    // 0.
    const Case cases[] = {
        {1031, "a", 612},        {1031, "ac", 549},     {1031, "AB", 710},
        {1031, "clWindow", 425}, {1031, "\xB1", 436}, // signed byte -79
        {101, "clRed", 8},       {101, "clWindow", 60}, {1031, "", 0},
    };
    for (const Case& c : cases) {
        cmcHash h(c.buckets);
        EXPECT_EQ(h.HashKey(c.key), c.bucket) << c.buckets << " " << c.key;
    }
}

TEST(cmcHash, ZeroBucketsMeans1031)
{
    EXPECT_EQ(cmcHash(0).BucketCount(), 1031u);
    EXPECT_EQ(cmcHash().BucketCount(), 1031u);
    EXPECT_EQ(cmcHash(101).BucketCount(), 101u);
}

TEST(cmcHash, FindIsExactAndCaseSensitive)
{
    cmcHash h(101);
    h.Add("clRed", 0xFF);
    ASSERT_NE(h.Find("clRed"), nullptr);
    EXPECT_EQ(h.Find("clRed")->value, 0xFF);
    EXPECT_EQ(h.Find("clred"), nullptr);
    EXPECT_EQ(h.Find("clRe"), nullptr);
    EXPECT_EQ(h.Find("clRed "), nullptr);
}

TEST(cmcHash, KeysSharingABucketAreAllFoundNewestFirst)
{
    cmcHash h(1); // one bucket: every key collides
    h.Add("first", 1);
    h.Add("second", 2);
    // With one bucket, Find on the newest key returns the chain head, and its next link reaches
    // the older entry, so new keys go in front.
    dst_Hash_Entry* head = h.Find("second");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->next, nullptr);
    EXPECT_EQ(head->next->key, "first");
    EXPECT_EQ(h.Find("first")->value, 1);
    EXPECT_EQ(h.Find("second")->value, 2);
}

TEST(cmcHashDeath, AddingAKeyTwiceIsFatal)
{
    cmcHash h(101);
    h.Add("clRed", 1);
    EXPECT_EXIT(h.Add("clRed", 2), ::testing::ExitedWithCode(3), "Overlapped Hash table\\.");
}
