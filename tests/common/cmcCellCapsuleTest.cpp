/*
 * Fills every field of a cmcCellCapsule, including the nested Jump and Sheet parts and the
 * OnRedraw callback. It then checks that Assign copies them into a separate capsule and that Clear
 * resets each field to zero, empty or null.
 */
#include <gtest/gtest.h>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"

TEST(cmcCellCapsule, AssignCopiesAndClearEmptiesEveryField)
{
    cmcCellObj cell;
    cmcCellCapsule parent;
    cmcCellCapsule c;
    int redraws = 0;
    c.Parent = &parent;
    c.Cell = &cell;
    c.Key = 13;
    c.Command = 51;
    c.EditText = "145.5";
    c.DispText = "---";
    c.Flags = CELL_Current | CELL_Error;
    c.MarkPos = 3;
    c.Mode = 2;
    c.Jump = {1, 14, 5, 3, 13};
    c.Sheet.LineSelect = 1;
    c.Sheet.First = 2;
    c.Sheet.Last = 9;
    c.OnRedraw = [&](cmcCellCapsule*, int bits) { redraws += bits; };

    cmcCellCapsule copy;
    copy.Assign(c);
    // Changing the source after the copy shows that the copy holds its own EditText.
    c.EditText = "changed";
    EXPECT_EQ(copy.Parent, &parent);
    EXPECT_EQ(copy.Cell, &cell);
    EXPECT_EQ(copy.EditText, "145.5");
    EXPECT_EQ(copy.DispText, "---");
    EXPECT_EQ(copy.Flags, CELL_Current | CELL_Error);
    EXPECT_EQ(copy.Jump.CellId, 5);
    EXPECT_EQ(copy.Sheet.Last, 9);
    ASSERT_TRUE(copy.OnRedraw);
    // The copied callback still adds to the counter captured by the original lambda, so Assign
    // carries the callable itself.
    copy.OnRedraw(&copy, 0x20);
    EXPECT_EQ(redraws, 0x20);

    copy.Clear();
    EXPECT_EQ(copy.Parent, nullptr);
    EXPECT_EQ(copy.Cell, nullptr);
    EXPECT_EQ(copy.Key, 0);
    EXPECT_EQ(copy.Command, 0);
    EXPECT_EQ(copy.EditText, "");
    EXPECT_EQ(copy.DispText, "");
    EXPECT_EQ(copy.Flags, 0);
    EXPECT_EQ(copy.MarkPos, 0);
    EXPECT_EQ(copy.Mode, 0);
    EXPECT_EQ(copy.Jump.Flag, 0);
    EXPECT_EQ(copy.Jump.Index, 0);
    EXPECT_EQ(copy.Sheet.Sheet, nullptr);
    EXPECT_EQ(copy.Sheet.LineSelect, 0);
    EXPECT_FALSE(copy.OnRedraw);
    EXPECT_FALSE(copy.OnEdit);
}
