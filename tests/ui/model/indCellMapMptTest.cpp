// Dialled numbers of the directory and the selective groups in the real
// program: decoded again when an image comes in, checked before a clone write.
#include <gtest/gtest.h>

#include <vector>

#include "app/ProgramFixture.h"
#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"

namespace
{

#if PRQX_SERIES == 2
constexpr int32_t kOwnPrefix = 0x0BE4;
constexpr int32_t kGrpBase = 0x0C74;
constexpr int32_t kGrpLast = 0x0C78;
constexpr int32_t kDirM41 = 0x166F + 29; // second table of the directory
constexpr int kTextWidth = 10;
#else
constexpr int32_t kOwnPrefix = 0x0D68;
constexpr int32_t kGrpBase = 0x0DF8;
constexpr int32_t kGrpLast = 0x0DFC;
constexpr int32_t kDirM41 = 0x03A4 + 27 * 41;
constexpr int kTextWidth = 8;
constexpr int32_t kFleetPlan = 0x0EEF;
constexpr int32_t kSelGrp0 = 0x0848;
#endif

class indCellMapMptUiTest : public ProgramFixture
{
protected:
    // A loaded image of the model type with dialled digits at an entry
    // (digits at +width, decoded prefix and ident behind them) and stale
    // decoded bytes.
    void Load(int type, const std::function<void(cmcEeprom&)>& change)
    {
        Store([type](indEnviron& e) { e.ModelType = static_cast<uint8_t>(type); });
        Start();
        cmcEeprom image;
        image.Assign(gMain->Template);
        change(image);
        gMain->Image.Assign(image);
        gMain->AfterImageLoad(gMain->Image);
    }
    static void Dial(cmcEeprom& image, int32_t entry, std::vector<uint8_t> digits)
    {
        digits.resize(16, 0xFF);
        image.SetBlock(entry + kTextWidth, digits.data(), 16);
        image.SetValue(entry + kTextWidth + 16, 3, 0xABCDEF);
    }
    static uint32_t Decoded(int32_t entry)
    {
        return gMain->Image.GetValue(entry + kTextWidth + 16, 3);
    }
    static bool SelGrpCheckFails()
    {
        cmcCellObj cell;
        cell.CellId = CL_Check_SelGrp_Error;
        cmcCellCapsule capsule;
        capsule.Cell = &cell;
        indActiveCell().Execute(&capsule, 0);
        return capsule.Flags & CELL_Error;
    }
    int Errors()
    {
        int errors = -1;
        gMain->CheckData(&errors, nullptr);
        return errors;
    }
};

TEST_F(indCellMapMptUiTest, LoadedDirectoryEntryCarriesTheNumberItsDigitsDial)
{
    Load(indModelMpt, [](cmcEeprom& image) {
        image.SetByte(kOwnPrefix, 3);
        image.SetValue(kGrpBase, 2, 200);
        image.SetValue(kGrpLast, 2, 99);
        Dial(image, kDirM41, {0x95, 0xFF}); // group user 95 of the group fleet
    });
    EXPECT_EQ(Decoded(kDirM41), 0x0300CDu);
}

#if PRQX_SERIES != 2
TEST_F(indCellMapMptUiTest, LoadedSelectiveGroupIsDecodedAndABadOneStopsACloneWrite)
{
    auto network = [](cmcEeprom& image) {
        image.SetByte(kOwnPrefix, 5);
        image.SetByte(kFleetPlan, 0); // ten blocks of 135-ident fleets
        image.SetByte(kFleetPlan + 1, 0);
        image.SetByte(kFleetPlan + 2, 0);
    };
    Load(indModelCps, [&](cmcEeprom& image) {
        network(image);
        Dial(image, kSelGrp0, {0x20, 0x90, 0x0F}); // 20900
    });
    EXPECT_EQ(Decoded(kSelGrp0), 0x050077u) << "prefix 5, ident 119";
    EXPECT_FALSE(SelGrpCheckFails());
    const int errors = Errors();
    Stop();

    Load(indModelCps, [&](cmcEeprom& image) {
        network(image);
        Dial(image, kSelGrp0, {0x1A, 0x2F}); // 1*2
    });
    EXPECT_EQ(Decoded(kSelGrp0), 0u);
    EXPECT_TRUE(SelGrpCheckFails());
    EXPECT_EQ(Errors(), errors + 1) << "the selective groups count as one more error";

    boxes.shown.clear();
    gMain->CloneWrite();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, cmcGTexJoinLines(*gGTex, "GI_Mess_DataError"));
}
#endif

} // namespace
