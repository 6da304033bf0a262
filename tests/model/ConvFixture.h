// Shared set-up of the converter tests: a text table with the lists and
// texts the converters ask for, the value-list cache, and capsules as the
// sheet builds them.
#pragma once
#include <gtest/gtest.h>

#include <QObject>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcFCache.h"
#include "common/cmcGTex.h"
#include "model/datCh.h"
#include "model/indConvHost.h"

// The text table of this series as it ships, in place of gGTex for the life
// of the object.
class ShippedOverlay
{
public:
    ShippedOverlay()
    {
        const char* data = std::getenv("PRQX_TEST_DATA");
        EXPECT_NE(data, nullptr) << "PRQX_TEST_DATA is not set";
#if PRQX_SERIES == 2
        table.SetFile(std::string(data ? data : ".") + "/series2/PR5200QX.OVL");
#else
        table.SetFile(std::string(data ? data : ".") + "/series1/PR52QX.OVL");
#endif
        gGTex = &table;
    }
    ~ShippedOverlay()
    {
        gGTex = saved;
    }
    ShippedOverlay(const ShippedOverlay&) = delete;
    ShippedOverlay& operator=(const ShippedOverlay&) = delete;

private:
    cmcGTex table;
    cmcGTex* saved = gGTex;
};

// Capsules as a sheet hands them to a converter, for the cell `cell`.
struct SheetCapsules {
    // For a key (0: a plain draw).
    cmcCellCapsule& Key(int key)
    {
        cap.Clear();
        cap.Cell = &cell;
        cap.Editor = &editor;
        cap.Key = key;
        action = 0;
        return cap;
    }
    // A capsule committing typed text.
    cmcCellCapsule& Typed(const std::string& text)
    {
        Key(0);
        cap.Mode = 1;
        cap.EditText = text;
        return cap;
    }
    // Drawing for print or a data check: no edit host.
    cmcCellCapsule& Printed(int key)
    {
        Key(key);
        cap.Editor = nullptr;
        return cap;
    }
    // A choice from a popup list: the picked cell's id and index.
    cmcCellCapsule& Picked(int32_t cellId, int index)
    {
        Key(0);
        pickedCell.CellId = cellId;
        pickedCell.Index = index;
        parent.Clear();
        parent.Cell = &pickedCell;
        cap.Parent = &parent;
        cap.Mode = 2;
        return cap;
    }

    bool Error() const { return (cap.Flags & CELL_Error) != 0; }

    cmcCellObj cell;
    cmcCellObj pickedCell;
    cmcCellCapsule parent;
    cmcCellCapsule cap;
    QObject editor;
    uint8_t action = 0;
};

class ConvFixture : public ::testing::Test, public SheetCapsules
{
protected:
    void SetUp() override
    {
        savedTex = gGTex;
        savedHost = gConvHost;
        table.SetArray({
            "#GI_Sys_AppTitle",
            "Test Title",
            "#",
            "#GI_AppInd_TimerOff",
            "Off",
            "#",
            "#GI_AppInd_OutofCh",
            "New",
            "",
            "#",
            "#GI_Ask",
            "First line",
            "Second line",
            "#",
            // two columns: 0, 1 in the first, 2 and an item of another id in the second
            "#GI_Sheet_Sel_Misc_Enable_Cells",
            "{(%Flex0[0])}Disable|{(%Flex0[1])}Enable",
            "#",
            "#GI_Sheet_Sel_Colour_Cells",
            "{(%Flex0[0])}Red|{(%Flex0[2])}Blue",
            "{(%Flex0[1])}Green|{(%Flex1[7])}Other",
            "#",
            "#GI_Sheet_Sel_Ctcss_Cells",
            "{(%Flex0[0])}67.0|{(%Flex0[2])}77.0|{(%Flex0[52])}None",
            "{(%Flex0[1])}71.9|{(%FlexDtcs[53])}DCS",
            "#",
            "#GI_AppItem_Ctcss",
            "67.0,71.9",
            "77.0",
            "#",
            "#End_Of_Ovl",
        });
        gGTex = &table;
        gConvHost = indConvHost{};
        gConvHost.Cache = &cache;
        cell.Index = 0;
    }
    void TearDown() override
    {
        gGTex = savedTex;
        gConvHost = savedHost;
    }

    cmcGTex table;
    cmcGTex* savedTex = nullptr;
    indConvHost savedHost;
    cmcFCache cache;
};

// A conventional channel record and the receive and transmit cells of one
// of its converters.
template <auto Conv> class ChannelFixture : public ConvFixture
{
protected:
    void SetUp() override
    {
        ConvFixture::SetUp();
        ch.Clear();
        ch.Kind = CHK_Conv;
    }
    int Rx(cmcCellCapsule& c) { return Conv(&c, &ch, 1, &action); }
    int Tx(cmcCellCapsule& c) { return Conv(&c, &ch, 0, &action); }

    datCh ch;
};
