/*
 * Tests cmcRecent, a capped list of file paths. AddTop puts a path first, moving it if present and
 * dropping the last entry when full. AddBottom appends only unlisted paths while room remains.
 * Paths compare case sensitively, and GetDispName shortens a path when it sits in the given
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/cmcRecent.h"

namespace
{
std::vector<std::string> Entries(cmcRecent& r)
{
    std::vector<std::string> out;
    for (int i = 0; i < r.GetCount(); ++i)
        out.push_back(r.GetPath(i));
    return out;
}

void Fill(cmcRecent& r, int n)
{
    for (int i = 0; i < n; ++i)
        r.AddBottom("/data/f" + std::to_string(i) + ".dat");
}
} // namespace

TEST(cmcRecent, AddTopOnFullListDropsTheOldest)
{
    cmcRecent r(10);
    Fill(r, 10);
    r.AddTop("/data/new.dat");
    auto e = Entries(r);
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e.front(), "/data/new.dat");
    EXPECT_EQ(e[1], "/data/f0.dat");
    // Paths f0 to f9 fill ten places, so the new path goes first, f0 to f8 shift down and f9 falls
    // off.
    EXPECT_EQ(e.back(), "/data/f8.dat");
}

TEST(cmcRecent, AddTopOfAnExistingPathMovesItWithoutDuplicate)
{
    cmcRecent r(10);
    Fill(r, 10);
    r.AddTop("/data/f2.dat");
    auto e = Entries(r);
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[0], "/data/f2.dat");
    EXPECT_EQ(std::count(e.begin(), e.end(), "/data/f2.dat"), 1);
    // Moving f2 frees its old place, so nothing is dropped and f9 stays last.
    EXPECT_EQ(e.back(), "/data/f9.dat");
}

TEST(cmcRecent, PathsDifferingInCaseAreDifferentFiles)
{
    cmcRecent r(10);
    r.AddBottom("/data/x.dat");
    r.AddBottom("/DATA/a.DAT");
    r.AddBottom("/data/y.dat");
    r.AddTop("/data/A.dat");
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/data/A.dat", "/data/x.dat", "/DATA/a.DAT",
                                                    "/data/y.dat"}));
    // Remove matches the exact string, so the lower-case form removes nothing.
    r.Remove("/data/a.dat");
    EXPECT_EQ(r.GetCount(), 4);
    r.Remove("/DATA/a.DAT");
    EXPECT_EQ(r.GetCount(), 3);
}

TEST(cmcRecent, AddBottomKeepsTheFirstPlaceAndTheMaximum)
{
    cmcRecent r(3);
    r.AddBottom("/a");
    r.AddBottom("/b");
    r.AddBottom("/a");
    r.AddBottom("");
    r.AddBottom("");
    r.AddBottom("/c");
    // The repeated "/a" and "" are ignored, "/c" finds the list full at three, and an empty path
    // is stored like any other.
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/b", "/a", ""}));
    r.Clear();
    EXPECT_EQ(r.GetCount(), 0);
}

TEST(cmcRecent, DisplayNames)
{
    // Trailing slashes on the folder are ignored, but it must be the file's own folder with
    // matching case; otherwise, including an empty folder, the full path is returned.
    struct Case {
        std::string folder;
        std::string expected;
    } cases[] = {
        {"/home/u/Data/", "A.dat"},
        {"/home/u/Data", "A.dat"},
        {"/home/u/Data//", "A.dat"},
        {"/home/u/data/", "/home/u/Data/A.dat"},
        {"/home/u/Other", "/home/u/Data/A.dat"},
        {"/home/u", "/home/u/Data/A.dat"},
        {"", "/home/u/Data/A.dat"},
    };
    cmcRecent r(10);
    r.AddTop("/home/u/Data/A.dat");
    for (const auto& c : cases)
        EXPECT_EQ(r.GetDispName(0, c.folder), c.expected) << c.folder;

    r.AddBottom("/b.dat");
    r.AddBottom("/c.dat");
    EXPECT_EQ(r.GetDispName(1, "/"), "b.dat");
    EXPECT_EQ(r.GetDispName(10, "/"), "");
    EXPECT_EQ(r.GetDispName(-1, "/"), "");
}
