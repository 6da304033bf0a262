// A conventional channel typed in through the sheet survives saving,
// opening, a clone write and a clone read against the simulated radio.
#include <gtest/gtest.h>

#include <QObject>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "ui/RadioFixture.h"
#include "ui/cuiGrid.h"
#include "ui/cuiSheet.h"

namespace
{

// Every capsule addresses this row of the conventional channel table.
constexpr int kRow = 6;

// Row 6 of the channel table: 18 bytes, of which the record owns the first 14.
int32_t ChannelAdr()
{
    // Series 2 puts the table at 0x01A8 and other series at 0x0160; row 6 lies 108 bytes in, for
    // example 0x0160 + 108 = 0x01CC.
    return (PRQX_SERIES == 2 ? 0x01A8 : 0x0160) + 18 * kRow;
}

class indCellMapListRadioTest : public RadioFixture
{
protected:
    // One cell is shared by every capsule; picked stands for the chosen list item, and parent for
    // the capsule that carries it.
    cmcCellObj cell;
    cmcCellObj picked;
    cmcCellCapsule parent;

    cmcCellCapsule Capsule(int32_t id)
    {
        // Reset clears whatever the previous call left in the shared cell.
        cell.Reset();
        cell.Category = CT_Conv;
        cell.CellId = id;
        cell.Index = kRow;
        cmcCellCapsule c;
        c.Cell = &cell;
        // Sender and Editor are the open sheet's grid when a sheet is open, and null otherwise.
        c.Sender = gMain->CurrentSheet ? gMain->CurrentSheet->Grid() : nullptr;
        c.Editor = c.Sender;
        return c;
    }
    void Type(int32_t id, const std::string& text)
    {
        cmcCellCapsule c = Capsule(id);
        // Mode 1 carries typed text in EditText.
        c.Mode = 1;
        c.EditText = text;
        indActiveCell().Execute(&c, 1);
    }
    void Pick(int32_t id, int value)
    {
        cmcCellCapsule c = Capsule(id);
        picked.Reset();
        // The picked item's Index is the value chosen, and Mode 2 is set on both capsules for a
        // choice from a list.
        picked.CellId = Flex0;
        picked.Index = value;
        parent.Clear();
        parent.Cell = &picked;
        parent.Mode = 2;
        c.Parent = &parent;
        c.Mode = 2;
        indActiveCell().Execute(&c, 1);
    }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        // Walks the field ids from FreqRx to Log in order, so the id order fixes each position in
        // the result; shown[0] is the receive frequency.
        for (int32_t id = CL_PersConv_FreqRx; id <= CL_PersConv_Log; ++id) {
            cmcCellCapsule c = Capsule(id);
            c.Editor = nullptr;
            indActiveCell().Execute(&c, 0);
            out.push_back(c.DispText);
        }
        return out;
    }
};

TEST_F(indCellMapListRadioTest, TypedChannelIsStoredWhereTheLayoutSaysAndSurvivesFileAndRadio)
{
    StartWithRadio();
    gMain->OpenSheet("[St_Common]GI_Sheet_Conv");
    cmcEeprom start;
    // A copy of the image before any edit, used to check the bytes left untouched.
    start.Assign(gMain->Image);

    Type(CL_PersConv_FreqRx, "146.5");
    Type(CL_PersConv_FreqTx, "151.025");
    Type(CL_PersConv_ToneRx, "88.5");
    Type(CL_PersConv_ToneTx, "754i");
    Pick(CL_PersConv_Nar, 1);
    Pick(CL_PersConv_RfPower, 2);
    Pick(CL_PersConv_Tot, 1);
    Pick(CL_PersConv_Lockout, 2);
    Pick(CL_PersConv_ScanTag, 0); // not kept in the image: the channel stays tagged
    Pick(CL_PersConv_Log, 1);

    const int32_t a = ChannelAdr();
    uint8_t want[14] = {
        0x08, 0xBB, 0x69, 0xA0, // 146 500 000 Hz
        0x09, 0x00, 0x75, 0x68, // 151 025 000 Hz
        0x00, 10,               // CTCSS 88.5 (item 10)
        0x61, 0xEC,             // DCS 754 inverted: code bit 8, DCS, inverted
        0x10 | 0x08 | 0x02,     // time-out, lockout 2, power 2
        0x80 | 0x40,            // narrow, log 1 (bit 5 high, bit 6 low)
    };
    // Bits the record leaves as they were.
    want[8] |= start.GetByte(a + 8) & 0x1E;
    want[10] |= start.GetByte(a + 10) & 0x1E;
    want[12] |= start.GetByte(a + 12) & 0x20;
    want[13] |= start.GetByte(a + 13) & 0x1F;
    // Each of the record's 14 bytes must match, including the kept bits merged in just above.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(gMain->Image.GetByte(a + i), want[i]) << "byte +" << i;
    // Every byte outside the record must match the copy, which proves that the edits wrote nowhere
    // else.
    for (int32_t adr = 0; adr < gMain->Image.GetSize(); ++adr) {
        if (adr < a || adr >= a + 14) {
            ASSERT_EQ(gMain->Image.GetByte(adr), start.GetByte(adr)) << std::hex << adr;
        }
    }

    const std::vector<std::string> shown = Shown();
    EXPECT_EQ(shown[0], "146.500000");
    EXPECT_EQ(shown[3], "88.5");
    EXPECT_EQ(shown[4], "754i");

    // Save and open again.
    const std::string file = (dir.path() + "/channel.qdx").toStdString();
    ASSERT_EQ(gMain->SaveFile(file), 0);
    // Restoring start before OpenFile means the values checked next can only come from the file.
    gMain->Image.Assign(start);
    gMain->Modified = 0;
    gMain->OpenFile(file);
    EXPECT_EQ(Shown(), shown);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(gMain->Image.GetByte(a + i), want[i]) << "opened byte +" << i;

    // Write to the radio, spoil the program's copy, read it back.
    boxes.shown.clear();
    gMain->CloneWrite();
    ASSERT_TRUE(RunJobs());
    // Two boxes, a confirmation and a success; on failure the last box's text is printed.
    ASSERT_EQ(boxes.shown.size(), 2u) << "confirmation and success: "
                                      << (boxes.shown.empty() ? "" : boxes.shown.back().text);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(radio.image()[size_t(a + i)], want[i]) << "radio byte +" << i;
    // Spoiling the copy again means the read-back bytes can only come from the radio.
    gMain->Image.Assign(start);
    gMain->Modified = 0;
    gMain->CloneRead();
    ASSERT_TRUE(RunJobs());
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(gMain->Image.GetByte(a + i), want[i]) << "read back byte +" << i;
    // Reopening the sheet must show the same text as before the save.
    gMain->OpenSheet("[St_Common]GI_Sheet_Conv");
    EXPECT_EQ(Shown(), shown);
}

} // namespace
