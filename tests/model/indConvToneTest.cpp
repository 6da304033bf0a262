#include <gtest/gtest.h>

#include <cstdlib>

#include "ConvFixture.h"
#include "model/datCh.h"
#include "model/indCellId.h"
#include "model/indConvTone.h"

namespace
{

class indConvToneTest : public ChannelFixture<indConvTone>
{
protected:
    static datChTone Ctcss(int index) { return {TONE_On, static_cast<uint16_t>(index), 0}; }
    // A DCS code keeps the CTCSS index the tone had.
    static datChTone Dcs(int code, bool inverted, int index = 0)
    {
        return {static_cast<uint8_t>(TONE_On | TONE_Dcs | (inverted ? TONE_Inverted : 0)),
                static_cast<uint16_t>(index), static_cast<uint16_t>(code)};
    }
};

TEST_F(indConvToneTest, FindListItemCountsPrefixMatchesAcrossLines)
{
    int first = -1;
    EXPECT_EQ(indFindListItem("GI_AppItem_Ctcss", " 7 ", &first), 2); // 71.9, 77.0
    EXPECT_EQ(first, 1);
    EXPECT_EQ(indFindListItem("GI_AppItem_Ctcss", "77", &first), 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(indFindListItem("GI_AppItem_Ctcss", "9", &first), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(indFindListItem("GI_AppItem_Ctcss", "67.0x", &first), 0);
}

TEST_F(indConvToneTest, TypedTones)
{
    struct Case {
        const char* typed;
        int changed;
        datChTone tone;
    } cases[] = {
        {"023I", 1, Dcs(023, true, 1)},
        {"754", 1, Dcs(0754, false, 1)},
        {" 754n ", 1, Dcs(0754, false, 1)},
        {"758", 0, Ctcss(1)}, // 8 is no octal digit; no list item either
        {"0231", 0, Ctcss(1)},
        {"77", 1, Ctcss(2)},
        {"7", 0, Ctcss(1)}, // two items and a single character: not unique
        {"71", 1, Ctcss(1)},
        {"6", 1, Ctcss(0)}, // the one item beginning with it
        {"xyz", 0, Ctcss(1)},
    };
    for (const Case& c : cases) {
        ch.ToneRx = Ctcss(1);
        ch.ToneTx = Ctcss(2);
        EXPECT_EQ(Rx(Typed(c.typed)), c.changed) << c.typed;
        EXPECT_EQ(ch.ToneRx, c.tone) << c.typed;
        EXPECT_EQ(ch.ToneTx, Ctcss(2)) << c.typed;
    }
}

TEST_F(indConvToneTest, DcsShownAndFlippedWithSpace)
{
    ch.ToneRx = Dcs(023, true);
    EXPECT_EQ(Rx(Key(0)), 0);
    EXPECT_EQ(cap.DispText, "023i");
    EXPECT_EQ(cell.Attr & CELL_AlignH, 2);
    EXPECT_EQ(Rx(Key(32)), 1);
    EXPECT_EQ(ch.ToneRx, Dcs(023, false));
    EXPECT_EQ(cap.DispText, "023N");
    EXPECT_EQ(cap.Key, 0);
    EXPECT_EQ(Rx(Key(8)), 1);
    EXPECT_EQ(ch.ToneRx, Dcs(023, true));
    EXPECT_EQ(Rx(Printed(32)), 0);
}

TEST_F(indConvToneTest, ListStepsAndPopupChoices)
{
    ch.ToneRx = Ctcss(0);
    Rx(Key(0));
    EXPECT_EQ(cap.DispText, "67.0");
    EXPECT_EQ(Rx(Key(32)), 1); // display order 0, 1, 2, 52
    EXPECT_EQ(ch.ToneRx, Ctcss(1));
    EXPECT_EQ(cap.DispText, "71.9");

    EXPECT_EQ(Rx(Picked(Flex0, 2)), 1);
    EXPECT_EQ(ch.ToneRx, Ctcss(2));
    // The no-tone item stores index 0 with the tone off.
    EXPECT_EQ(Rx(Picked(Flex0, 52)), 1);
    EXPECT_EQ(ch.ToneRx, (datChTone{0, 0, 0}));
    Rx(Key(0));
    EXPECT_EQ(cap.DispText, "None");
    // A DCS tone picked from the list becomes that CTCSS tone.
    ch.ToneRx = Dcs(0754, false);
    EXPECT_EQ(Rx(Picked(Flex0, 1)), 1);
    EXPECT_EQ(ch.ToneRx, (datChTone{TONE_On, 1, 0754}));

    Rx(Key(13));
    EXPECT_EQ(action, CELL_ActDialog);
    Rx(Key('7'));
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "7");
}

TEST_F(indConvToneTest, PickingTheDcsItemReopensTheEditor)
{
    ch.ToneRx = Dcs(0754, false);
    std::string edited;
    Picked(FlexDtcs, 53).OnEdit = [&](cmcCellCapsule* c, int) { edited = c->DispText; };
    EXPECT_EQ(Rx(cap), 0);
    EXPECT_EQ(edited, "754N");
    EXPECT_EQ(ch.ToneRx, Dcs(0754, false));
    // Without an editor to reopen nothing happens either.
    EXPECT_EQ(Rx(Picked(FlexDtcs, 53)), 0);
}

TEST_F(indConvToneTest, TransmitFollowsAnEqualReceiveAndShowsArrow)
{
    ch.ToneRx = Ctcss(1);
    ch.ToneTx = Ctcss(1);
    Tx(Key(0));
    EXPECT_EQ(cap.DispText, "<-");
    EXPECT_EQ(cell.Attr & CELL_AlignH, 1);
    EXPECT_EQ(Rx(Typed("023")), 1);
    EXPECT_EQ(ch.ToneTx, Dcs(023, false, 1));
    Tx(Key(0));
    EXPECT_EQ(cap.DispText, "<-");
    EXPECT_EQ(Tx(Typed("77")), 1);
    EXPECT_EQ(ch.ToneTx, (datChTone{TONE_On, 2, 023})); // the DCS code stays behind
    EXPECT_EQ(ch.ToneRx, Dcs(023, false, 1));
    EXPECT_EQ(cap.DispText, "77.0");
    // Both off: equal, but no arrow.
    ch.ToneRx = {0, 0, 0};
    ch.ToneTx = {0, 0, 0};
    Tx(Key(0));
    EXPECT_EQ(cap.DispText, "None");
}

} // namespace

namespace
{

// The shipped tone lists: list values 0..51 are the tones of the text list
// of the same index, 52 no tone, and the DCS item a cell of its own id.
TEST(indConvToneShipped, ToneListsAgree)
{
    ShippedOverlay shipped;
    cmcFCache cache;
    for (int i = 0; i <= indToneNone; ++i) {
        const std::string shown = cache.GetText("GI_Sheet_Sel_Ctcss", Flex0, i);
        int first = -1;
        EXPECT_GE(indFindListItem("GI_AppItem_Ctcss", shown, &first), 1) << shown;
        EXPECT_EQ(first, i) << shown;
    }
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Ctcss", Flex0, 53), "error");
    EXPECT_NE(cache.GetText("GI_Sheet_Sel_Ctcss", FlexDtcs, 53), "error");
    EXPECT_NE(cache.GetText("GI_Sheet_Sel_Misc_Enable", Flex0, 0), "error");
    EXPECT_NE(cache.GetText("GI_Sheet_Sel_Misc_Enable", Flex0, 1), "error");
}

} // namespace
