// The program against the simulated radio on a pseudo-terminal: read the
// radio, change one setting on each sheet of plain settings as a user does,
// write it back, and find the radio changed exactly there.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ProgramFixture.h"
#include "app/SheetWalk.h"
#include "common/cmcCellCapsule.h"
#include "common/cmcGTex.h"
#include "model/datCh.h"
#include "model/indActiveCell.h"
#include "model/indCellNames.h"
#include "model/indCloneMan.h"
#include "tests/support/PtyRadio.h"
#include "tests/support/SimRadio.h"

namespace
{

constexpr int kPort = 7;
constexpr int kSeries = PRQX_SERIES == 2 ? 1 : 0;

// Bits of the image a setting is kept in.
struct Place {
    int32_t adr = -1;
    uint8_t mask = 0xFF;
};

enum class How { Typed, Picked, Text };

// One setting a user changes: where it is, what is given (the second try
// when the radio already holds the first), and where each series keeps it.
struct Change {
    const char* sheet;
    const char* cell;
    int index;
    How how;
    std::vector<std::string> tries; // typed or text, or the list item as a number
    std::vector<Place> places[2];   // first series, second series
};

std::vector<Place> Bytes(int32_t first, int n)
{
    std::vector<Place> places;
    for (int i = 0; i < n; ++i)
        places.push_back({first + i, 0xFF});
    return places;
}

const std::vector<Change>& Changes()
{
    // clang-format off
    static const std::vector<Change> changes = {
        {"GI_Sheet_SysMess", "CL_SysMes_OK", 0, How::Text, {"DONE", "FINE"},
         {Bytes(0x11E9, 8), Bytes(0x100B, 10)}},
        {"GI_Sheet_CallOption", "CL_CallOp_CallBack", 0, How::Picked, {"1", "0"},
         {{{0x112A, 0x20}}, {{0x0F46, 0x20}}}},
        {"GI_Sheet_Emergency", "CL_CallEmer_EmergencySWONTimer", 0, How::Typed, {"3", "4"},
         {{{0x0144}}, {{0x014A}}}},
        {"GI_Sheet_NetId", "CL_NetId_RegistrationInformation", 0, How::Typed, {"1234", "4321"},
         {Bytes(0x10F9, 2), Bytes(0x0F15, 2)}},
        {"GI_Sheet_Timers", "CL_TE_TA", 0, How::Typed, {"42", "43"},
         {Bytes(0x10D8, 4), Bytes(0x0EF4, 4)}},
        {"GI_Sheet_Hunt", "CL_HuntHomeCnt", 0, How::Typed, {"3", "2"},
         {{{0x1116}}, {{0x0F32}}}},
        {"GI_Sheet_KeyAssign", "CL_Key_Trunk", 0, How::Picked, {"1", "2"},
         {{{0x0120}}, {{0x0120}}}},
        {"GI_Sheet_SetMode", "CL_Set_SquelchLevel", 0, How::Typed, {"77", "78"},
         {{{0x0113}}, {{0x0113}}}},
        {"GI_Sheet_Common", "CL_Comm_TOTTimer", 0, How::Typed, {"120", "121"},
         {{{0x013B}}, {{0x0143}}}},
        {"GI_Sheet_Map27", "CL_Map27_N2", 0, How::Typed, {"7", "8"},
         {{{0x1183}}, {{0x0F9F}}}},
        {"GI_Sheet_Ctcss", "CL_Ctcss_CTCSSBurst", 0, How::Picked, {"1", "0"},
         {{{0x0B3A, 0x80}}, {{0x03EE, 0x80}}}},
        {"GI_Sheet_Scrambler", "CL_Scrm_ToneStartTiming", 0, How::Picked, {"1", "0"},
         {{{0x0B7C, 0x30}}, {{0x0430, 0x30}}}},
        // The maker's area goes to the radio only in the maker mode.
        {"GI_Sheet_Maker", "CL_Maker_Attack", 0, How::Typed, {"99", "98"},
         {{{0x0020}}, {{0x0020}}}},
    };
    // clang-format on
    return changes;
}

// Whether two images differ anywhere under the places.
bool DiffersAt(const cmcEeprom& a, const cmcEeprom& b, const std::vector<Place>& places)
{
    for (const Place& p : places)
        if ((a.GetByte(p.adr) ^ b.GetByte(p.adr)) & p.mask) return true;
    return false;
}

class PlainSettingsEndToEndTest : public ProgramFixture
{
protected:
#if PRQX_SERIES == 2
    sim::SimRadio radio{sim::SimRadio::secondSeries()};
#else
    sim::SimRadio radio{sim::SimRadio::firstSeries()};
#endif

    bool ErrorShown() const
    {
        for (const plat::MsgRequest& m : boxes.shown)
            if (m.icon == plat::MsgIcon::Error) return true;
        return false;
    }
    std::string Boxes() const
    {
        std::string all;
        for (const plat::MsgRequest& m : boxes.shown)
            all += "[" + m.text + "] ";
        return all;
    }

    // Gives the cell of the open sheet what the user gives it.
    void Give(const SheetCell& at, How how, const std::string& what)
    {
        cuiSheet& sheet = *gMain->CurrentSheet;
        if (how == How::Typed) {
            sheet.SendToCell(at.col, at.row, 13, 0, &what);
            return;
        }
        // A drop-down's item or the text editor's text, as the popup hands it back.
        cmcCellCapsule c;
        sheet.PrepareCapsule(at.col, at.row, c);
        cmcCellObj chosen;
        chosen.CellId = Flex0;
        chosen.Index = how == How::Picked ? std::atoi(what.c_str()) : 0;
        cmcCellCapsule choice;
        choice.Cell = &chosen;
        if (how == How::Text) choice.EditText = what;
        c.Parent = &choice;
        c.Mode = 2;
        indActiveCell().Execute(&c, 1);
    }

    // Changes the setting on its sheet; false when no try changed it.
    bool Apply(const Change& change)
    {
        gMain->OpenSheet("[St_Common]" + std::string(change.sheet));
        if (!gMain->CurrentSheet) return false;
        const int32_t id = indCellIdOf(change.cell);
        for (const SheetCell& at : CellsOf(*gMain->CurrentSheet, true)) {
            if (at.cellId != id || at.index != change.index) continue;
            cmcEeprom before;
            before.Assign(gMain->Image);
            for (const std::string& what : change.tries) {
                Give(at, change.how, what);
                if (DiffersAt(before, gMain->Image, change.places[kSeries])) return true;
            }
            return false;
        }
        ADD_FAILURE() << change.cell << " is not on " << change.sheet;
        return false;
    }
};

TEST_F(PlainSettingsEndToEndTest, SettingsChangedOnTheSheetsReachTheRadioAndNothingElse)
{
    sim::PtyRadio pty(radio);
    ASSERT_TRUE(pty.ok());
    ::setenv(("PRQX_COM" + std::to_string(kPort)).c_str(), pty.path().c_str(), 1);
    Store([](indEnviron& e) {
        e.ComPort = kPort;
        e.ComSpeedHigh = 1;
        // The MPT and CPS initial images leave the own and call numbers for
        // the user to fill in, and the data check holds a write back until then.
        e.ModelType = indModelFwd;
    });
    Start();
    gMain->CloneMan().Driver().SetFlushWait(0);
    cmcEeprom original;
    original.Assign(gMain->Template);
    // A radio in use hunts on a real channel; the second series' initial
    // images keep a hunt entry without one, which the data check refuses.
    datCh hunt(&original);
    if (hunt.Load(CHK_HuntCh, 0).IsInUse() && hunt.HuntChannel == 0) {
        hunt.HuntChannel = 1;
        hunt.Store(CHK_HuntCh, 0);
    }
    for (int32_t a = 0; a < original.GetSize() && a < int32_t(radio.image().size()); ++a)
        radio.image()[size_t(a)] = original.GetByte(a);
    pty.start();

    gMain->CloneRead();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ErrorShown() || (gMain->Modified && !gMain->CloneMan().IsBusy()); }, 120000));
    ASSERT_FALSE(ErrorShown()) << Boxes();
    ASSERT_TRUE(gMain->Image.IsSame(original)) << "the radio's image as it was read";

    gMain->EnterMakerMode();
    for (const Change& change : Changes())
        EXPECT_TRUE(Apply(change)) << change.cell << " took no new value on " << change.sheet;
    gMain->CloseSheet();

    boxes.shown.clear();
    const std::string done = cmcGTexJoinLines(*gGTex, "GI_Mess_CloneWrite_Succeeded");
    gMain->CloneWrite();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (ErrorShown()) return true;
            for (const plat::MsgRequest& m : boxes.shown)
                if (m.text == done) return !gMain->CloneMan().IsBusy();
            return false;
        },
        180000));
    pty.stop();
    ::unsetenv(("PRQX_COM" + std::to_string(kPort)).c_str());
    ASSERT_FALSE(ErrorShown()) << Boxes();

    cmcEeprom written;
    written.Assign(original);
    for (int32_t a = 0; a < written.GetSize() && a < int32_t(radio.image().size()); ++a)
        written.SetByte(a, radio.image()[size_t(a)]);
    for (const Change& change : Changes())
        EXPECT_TRUE(DiffersAt(original, written, change.places[kSeries]))
            << change.cell << " did not reach the radio";
    // Every changed bit of the radio lies in a place of a change.
    for (int32_t a = 0; a < written.GetSize(); ++a) {
        uint8_t diff = original.GetByte(a) ^ written.GetByte(a);
        for (const Change& change : Changes())
            for (const Place& p : change.places[kSeries])
                if (p.adr == a) diff &= static_cast<uint8_t>(~p.mask);
        if (diff)
            ADD_FAILURE() << "radio byte 0x" << std::hex << a << " changed (bits 0x" << int(diff)
                          << ") though no setting there was changed";
    }
}

} // namespace
