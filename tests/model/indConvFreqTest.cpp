/*
 * Checks the raster and snapping helpers for frequencies given in Hz, and the indConvFreq
 * converter on a channel from ChannelFixture, whose Rx and Tx helpers apply it to the receive and
 * transmit fields. The raster bits mark a value as a multiple of 2.5 kHz (1), of 3.125 kHz (2) or
 * of both (3). A typed frequency is snapped to a raster step inside its own precision, or refused
 * with -1. An entry that cannot be snapped leaves the channel unchanged.
 */
#include <gtest/gtest.h>

#include "ConvFixture.h"
#include "model/datCh.h"
#include "model/indConvFreq.h"

namespace
{

// Both frequencies start at 145 MHz, so receive and transmit begin equal; Align reads the
// horizontal alignment bits of the cell.
class indConvFreqTest : public ChannelFixture<indConvFreq>
{
protected:
    void SetUp() override
    {
        ChannelFixture::SetUp();
        ch.RxFreq = 145000000;
        ch.TxFreq = 145000000;
    }
    uint8_t Align() const { return cell.Attr & CELL_AlignH; }
};

TEST(indFreqRasterTest, RasterBitsAndSnapping)
{
    // 145012500 divides by both 2500 and 3125, 145002500 only by 2500, 145003125 only by 3125, and
    // 145001000 by neither.
    EXPECT_EQ(indFreqRaster(145012500), 3);
    EXPECT_EQ(indFreqRaster(145002500), 1);
    EXPECT_EQ(indFreqRaster(145003125), 2);
    EXPECT_EQ(indFreqRaster(145001000), 0);

    // The trailing zeros of the typed value set its precision: 145006000 covers
    // 145006000..145006999, where the 3.125 kHz step 145006250 lies.
    struct Case {
        int typed, snapped;
    } cases[] = {
        {145012500, 145012500}, // already on the raster
        {145006000, 145006250}, // precision 1 kHz: the next 3.125 kHz step
        {145006100, -1},        // precision 100 Hz: nothing within it
        {145000000, 145000000},
        {145001000, -1}, // 145.0025 MHz lies past 145.001999 MHz
        {0, 0},
        {799999999, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indSnapFreq(c.typed), c.snapped) << c.typed;
    // Values already on the raster at 10 kHz or 100 kHz precision come back unchanged.
    EXPECT_EQ(indSnapFreq(145010000), 145010000);
    EXPECT_EQ(indSnapFreq(145100000), 145100000);
    EXPECT_EQ(indSnapFreq(145030000), 145030000);
    EXPECT_EQ(indSnapFreq(145090000), 145090000); // precision 10 kHz
    EXPECT_EQ(indSnapFreq(145091000), -1);        // 145.0925 MHz lies past 145.091999 MHz
    EXPECT_EQ(indSnapFreq(145093000), 145093750);
}

// The frequency is shown in MHz with six decimals; alignment value 2 is the right alignment the
// test names, and the whole ten-character text is selected.
TEST_F(indConvFreqTest, ShownInMHzRightAligned)
{
    ch.RxFreq = 146512500;
    EXPECT_EQ(Rx(Key(0)), 0);
    EXPECT_EQ(cap.DispText, "146.512500");
    EXPECT_EQ(Align(), 2);
    EXPECT_EQ(cap.SelLength, 10);
}

TEST_F(indConvFreqTest, TypedFrequencies)
{
    struct Case {
        const char* typed;
        int changed;
        int rx;
    } cases[] = {
        {"146.5", 1, 146500000},     {"145.0125", 1, 145012500},
        {"145.006", 1, 145006250},   {"145.0061", 0, 145000000},
        {"800", 0, 145000000},       {"abc", 0, 145000000},
        {"1 4 6 . 5", 1, 146500000}, {"146.50000000001", 1, 146500000}, // cut to 9 characters
    };
    // An entry counts only if it parses and snaps: 145.0061 has 100 Hz precision and no step
    // within it, 800 MHz is refused, and 145.006 becomes 145.00625 MHz.
    for (const Case& c : cases) {
        // Restores the fixture's starting channel, so each case begins at 145 MHz.
        SetUp();
        // Transmit now differs from receive, so no receive entry may carry it along.
        ch.TxFreq = 150000000;
        EXPECT_EQ(Rx(Typed(c.typed)), c.changed) << c.typed;
        EXPECT_EQ(ch.RxFreq, c.rx) << c.typed;
        EXPECT_EQ(ch.TxFreq, 150000000) << c.typed; // transmit differs: left alone
    }
}

TEST_F(indConvFreqTest, ReceiveCarriesAnEqualTransmitAlong)
{
    // Receive and transmit are equal at this point, so the new receive frequency moves transmit
    // too.
    EXPECT_EQ(Rx(Typed("146.5")), 1);
    EXPECT_EQ(ch.RxFreq, 146500000);
    EXPECT_EQ(ch.TxFreq, 146500000);
    // A transmit equal to receive is drawn as "<-" with alignment 1 instead of a number.
    EXPECT_EQ(Tx(Key(0)), 0);
    EXPECT_EQ(cap.DispText, "<-");
    EXPECT_EQ(Align(), 1);

    // Typing a transmit frequency changes only transmit, which is then shown as a number again.
    EXPECT_EQ(Tx(Typed("147")), 1);
    EXPECT_EQ(ch.TxFreq, 147000000);
    EXPECT_EQ(ch.RxFreq, 146500000);
    EXPECT_EQ(cap.DispText, "147.000000");
}

TEST_F(indConvFreqTest, ChannelNotInUse)
{
    // Flags 0 and a receive of 0 mark the channel unused, so it draws empty and Enter opens an
    // empty editor.
    ch.Flags = 0;
    ch.RxFreq = 0;
    ch.TxFreq = 150000000;
    Rx(Key(0));
    EXPECT_EQ(cap.DispText, "");
    Rx(Key(13));
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "");
    // The first entry programs the channel, transmit included.
    EXPECT_EQ(Rx(Typed("146.5")), 1);
    EXPECT_TRUE(ch.IsInUse());
    // The first entry overwrites the earlier 150 MHz transmit.
    EXPECT_EQ(ch.TxFreq, 146500000);
    EXPECT_EQ(cap.DispText, "146.500000");
}

TEST_F(indConvFreqTest, Keys)
{
    ch.TxFreq = 150000000;
    // '.' opens the editor on the current frequency with the six places after the point selected,
    // from index 4 of "150.000000".
    Tx(Key('.'));
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "150.000000");
    EXPECT_EQ(cap.SelStart, 4);
    EXPECT_EQ(cap.SelLength, 6);

    // '=' on transmit puts the receive frequency into the editor with the whole text selected; on
    // receive it does nothing.
    Tx(Key('='));
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "145.000000");
    EXPECT_EQ(cap.SelLength, 10);
    Rx(Key('='));
    EXPECT_EQ(action, CELL_ActNone);

    // A digit starts a fresh entry holding that digit, with the caret after it.
    Rx(Key('4'));
    EXPECT_EQ(cap.DispText, "4");
    EXPECT_EQ(cap.SelStart, 1);
    // Enter, space and backspace return 0 and open the editor on the stored receive frequency.
    for (int key : {13, 32, 8}) {
        EXPECT_EQ(Rx(Key(key)), 0);
        EXPECT_EQ(action, CELL_ActEdit);
        EXPECT_EQ(cap.DispText, "145.000000");
    }
    // A printing capsule ignores keys and leaves the frequency unchanged.
    Rx(Printed(13));
    EXPECT_EQ(action, CELL_ActNone);
    EXPECT_EQ(ch.RxFreq, 145000000);
}

} // namespace
