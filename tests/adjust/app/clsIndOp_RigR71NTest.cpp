// The adjust operations against the simulated radio in virtual time: connection, item
// load and sends, the adjust cycle, readouts, buttons, errors and procedures.

#include "adjust/app/clsIndOp_RigR71N.h"

#include "AdjustOpsRig.h"
#include "adjust/app/clsAdjCommand.h"

#include <gtest/gtest.h>

using namespace adjtest;

namespace
{

// Stores a frequency in hertz at adr as four bytes, most significant first, the order in which
// channel records are read back.
void putFreq(std::vector<uint8_t>& img, int adr, uint32_t hz)
{
    for (int i = 0; i < 4; ++i)
        img[adr + i] = static_cast<uint8_t>(hz >> (24 - 8 * i));
}

class clsIndOp_RigR71NTest : public ::testing::Test
{
protected:
    // Zeroes the simulated radio's image and seeds one known value per item address before any
    // test connects. Every loaded value checked below can be traced to a byte here. Bytes 48 and
    // 49 hold 0x0550, a base frequency of 136 MHz.
    clsIndOp_RigR71NTest()
    {
        auto& img = rig.sim.image();
        std::fill(img.begin(), img.end(), 0);
        const std::pair<int, uint8_t> bytes[] = {
            {130, 200}, {129, 150}, {128, 100}, {67, 128},  {81, 128},  {74, 128}, {66, 100},
            {73, 50},   {51, 40},   {275, 90},  {135, 77},  {52, 110},  {53, 140}, {60, 70},
            {61, 80},   {136, 150}, {137, 160}, {48, 0x05}, {49, 0x50},
        };
        for (auto [adr, v] : bytes)
            img[adr] = v;
        // Channels 1 and 3 (0-based 0 and 2) are programmed.
        putFreq(img, 352, 136500000);
        putFreq(img, 356, 136500000);
        putFreq(img, 352 + 36, 150000000);
        putFreq(img, 356 + 36, 155000000);
        // Channel 3's flags: 0x01 in byte 12 gives power Low2 and 0x80 in byte 13 the narrow mode,
        // as the channel line shows after a step.
        img[352 + 36 + 12] = 0x01;
        img[352 + 36 + 13] = 0x80;
    }

    clsConsole& console() { return rig.ops.console(); }
    // Finds an item by its exact title, padding included. A missing title fails the test and falls
    // back to item 0.
    int16_t item(const std::string& title)
    {
        for (int16_t i = 0; i < console().ListCount(); ++i)
            if (console().Title(i) == title) return i;
        ADD_FAILURE() << title;
        return 0;
    }
    // One step of the manual clock. The connect test shows two states running within one such
    // step.
    void tick() { rig.clock.Advance(50); }

    AdjustOpsRig rig;
};

} // namespace

TEST_F(clsIndOp_RigR71NTest, CreatedIdleWithEighteenItems)
{
    const char* const titles[] = {
        "    CH No.", " Power(Hi)", " Power(L2)", " Power(L1)", "       BAL", "     MOD W",
        " MOD Ratio", " CTCS/DTCS", "       SQL", "       REF", "   BPF ALL", "    BPF T1",
        "    BPF T2", "    RX LVA", "    TX LVA", "LV(RX LVA)", "LV(TX LVA)", "      RSSI"};
    ASSERT_EQ(console().ListCount(), 18);
    ASSERT_EQ(rig.view.console.lines.size(), 18u);
    for (int16_t i = 0; i < 18; ++i)
        EXPECT_EQ(console().Title(i), titles[i]);
    // Before any connect: port 1, state 0 and the shielded flag set.
    EXPECT_EQ(rig.ops.portNo(), 1);
    EXPECT_EQ(rig.ops.opState(), 0);
    EXPECT_TRUE(rig.ops.RigR71NProp_Shielding());
    EXPECT_EQ(rig.view.captions[0], "Connect");
    EXPECT_EQ(rig.view.captions[1], "Reload(F5)");
    EXPECT_EQ(rig.view.captions[2], "Disp para");
    EXPECT_EQ(rig.view.ad.lines, (std::vector<std::string>{"[A/D]", "----"}));
    EXPECT_EQ(rig.view.da.lines, (std::vector<std::string>{"[D/A]", "----"}));
    // The progress row starts as 32 blanks. During a connect it fills with 'o' from the left.
    EXPECT_EQ(rig.view.progress, std::string(32, ' '));

    const std::string lines[] = {
        "    CH No.: 01 RX = 0.000000, TX =   <-        RF Power: High  Mode: Wide",
        " Power(Hi):   0 [--------------------]",
        "   BPF ALL: [Enter] to Sweep",
        "    BPF T1:   0 [--------------------] [Enter] to Sweep",
        "    RX LVA:   0 [--------------------] [Enter] to Sweep",
        "LV(RX LVA):   0 [--------------------] [0.00V]",
        "      RSSI: [Enter] to Start",
    };
    // The sample covers one line per kind of item: bar only, sweep only, sweep with bar,
    // bisection, level with its voltage, and the RSSI start prompt.
    const int16_t idx[] = {0, 1, 10, 11, 13, 15, 17};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(rig.view.console.lines[idx[k]], lines[k]);

    // The channel item has no positions before a read.
    console().UpDown(0, 1);
    EXPECT_EQ(console().Value(0), 0);
}

TEST_F(clsIndOp_RigR71NTest, ChannelLine)
{
    struct Case {
        uint32_t rx, tx;
        uint8_t flags12, flags13;
        std::string line;
    } cases[] = {
        {136500000, 136500000, 0x00, 0x00,
         "    CH No.: 01 RX = 136.500000, TX =   <-        RF Power: High  Mode: Wide"},
        {136500000, 141012500, 0x01, 0x80,
         "    CH No.: 01 RX = 136.500000, TX = 141.012500  RF Power: Low2  Mode: Narrow"},
        {136500000, 136500000, 0x82, 0x00,
         "    CH No.: 01 RX = Inhibit   , TX = 136.500000  RF Power: Low1  Mode: Wide"},
        {136500000, 150000000, 0x40, 0x00,
         "    CH No.: 01 RX = 136.500000, TX = Inhibit     RF Power: High  Mode: Wide"},
        {0x80000000, 0, 0xC0, 0x00,
         "    CH No.: 01 RX = Inhibit   , TX = Inhibit     RF Power: High  Mode: Wide"},
    };
    clsCmcEeprom& img = rig.radio.eepImage();
    // Each case rewrites channel record 0 in the host's image. TX equal to RX shows as "<-". Bit
    // 0x80 of byte 12 inhibits RX and 0x40 inhibits TX. The low two bits give High, Low2 or Low1,
    // and bit 0x80 of byte 13 gives Narrow.
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            img.WriteByte(352 + i, static_cast<uint8_t>(c.rx >> (24 - 8 * i)));
            img.WriteByte(356 + i, static_cast<uint8_t>(c.tx >> (24 - 8 * i)));
        }
        img.WriteByte(352 + 12, c.flags12);
        img.WriteByte(352 + 13, c.flags13);
        // Disp rebuilds the line from the image at once, without any clock step.
        console().Disp(rig.ops.idxChNo);
        EXPECT_EQ(rig.view.console.lines[rig.ops.idxChNo], c.line);
    }
}

TEST_F(clsIndOp_RigR71NTest, ConnectReadsLoadsAndSendsEveryItem)
{
    // Button 0 is Connect. The click starts the state machine, and the work follows on later
    // ticks.
    rig.ops.RigOpFunc_ClickCmd00(0);
    tick(); // states 1 and 2 in one tick: the clone read runs
    EXPECT_EQ(rig.ops.opState(), 2);
    EXPECT_TRUE(rig.seq.OpRunning());
    // Runs until the read has put its first marks in the progress row, still in state 2.
    ASSERT_TRUE(rig.runUntil([&] { return rig.view.progress.find('o') != std::string::npos; }));
    EXPECT_EQ(rig.ops.opState(), 2);
    // Clearing the log here keeps only the rows written from this point to the end of the connect.
    rig.view.progressLog.clear();
    ASSERT_TRUE(rig.settle());

    // The progress row fills during the read and on through states 3 to 9.
    size_t filled = 0;
    // Each row must be a run of 'o' followed by no further 'o', and the run never shrinks from one
    // row to the next.
    for (const std::string& row : rig.view.progressLog) {
        ASSERT_EQ(row.size(), 32u);
        const size_t n =
            row.find_first_not_of('o') == std::string::npos ? 32 : row.find_first_not_of('o');
        EXPECT_EQ(row.find('o', n), std::string::npos) << row;
        EXPECT_GE(n, filled) << row;
        filled = n;
    }
    // Among the rows there must be one with exactly four marks of 32.
    EXPECT_NE(std::find(rig.view.progressLog.begin(), rig.view.progressLog.end(),
                        std::string(4, 'o') + std::string(28, '.')),
              rig.view.progressLog.end());

    EXPECT_TRUE(rig.view.reports.empty());
    // After a clean connect the host's image equals the simulated radio's whole image.
    EXPECT_EQ(rig.radio.eepImage().ReadBlock(0, 8160), rig.sim.image());
    // Items loaded from the image: direct bytes, the ratio and the LV levels.
    struct Expect {
        const char* title;
        int value;
        int command;
    } loaded[] = {
        {" Power(Hi)", 200, 9},  {" Power(L2)", 150, 10}, {" Power(L1)", 100, 11},
        {"       BAL", 128, 16}, {"     MOD W", 100, 12}, {" MOD Ratio", 128, 13},
        {" CTCS/DTCS", 40, 15},  {"       SQL", 90, 8},   {"       REF", 77, 5},
        {"    BPF T1", 110, 19}, {"    BPF T2", 140, 20}, {"    RX LVA", 70, 6},
        {"    TX LVA", 80, 7},   {"LV(RX LVA)", 150, -1}, {"LV(TX LVA)", 160, -1},
    };
    // Each loaded value is checked on the console and, for items with a command, on the radio as
    // well, since the load also sends every item.
    for (const Expect& e : loaded) {
        EXPECT_EQ(console().Value(item(e.title)), e.value) << e.title;
        // The ratio item shows 128: the seeded narrow byte 50 against the wide 100 is 127.5 on the
        // 0..255 scale, rounded to 128. Sent back, 128 × 100 / 255 = 50.2 goes out as 50.
        if (e.command == 13) { // the narrow level from the ratio
            EXPECT_EQ(rig.simAdjust.value(13), 50);
        } else if (e.command >= 0) {
            EXPECT_EQ(rig.simAdjust.value(e.command), e.value) << e.title;
        }
    }
    EXPECT_EQ(rig.simAdjust.value(2), 1);
    EXPECT_EQ(rig.simAdjust.value(0), 1); // first programmed channel, 1-based
    // Two programmed channels give the channel item positions 0 and 1.
    EXPECT_EQ(rig.ops.chCount(), 2);
    EXPECT_EQ(console().Max(0), 1);

    // The first pass reads the A/D lines, and the D/A lines once after the load.
    EXPECT_EQ(rig.view.ad.lines[1], "VIN  :200:C8h:  7.84V");
    EXPECT_EQ(rig.view.ad.lines[2], "TEMPS:150:96h: 16.40'C");
    EXPECT_EQ(rig.view.ad.lines[5], "");
    EXPECT_EQ(rig.view.da.lines.size(), 10u);
    EXPECT_EQ(rig.view.da.lines[1], "BPF T1 :110:6Eh:  2.16V");
    // The expected count of readout commands is written as its parts: five A/D readings, five
    // more, and the nine D/A lines.
    EXPECT_EQ(rig.countOf(3), 5 + 5 + 9);

    // Once connected, editing is on: only the console panel is shown and it has the focus, all
    // three buttons are enabled and the progress row is full.
    EXPECT_TRUE(rig.ops.RigR71NProp_EditEnabled());
    EXPECT_FALSE(rig.view.panels[0]);
    EXPECT_TRUE(rig.view.panels[1]);
    EXPECT_FALSE(rig.view.panels[3]);
    EXPECT_EQ(rig.view.focus, "lboConsole");
    EXPECT_TRUE(rig.view.enabledButtons[0]);
    EXPECT_TRUE(rig.view.enabledButtons[1]);
    EXPECT_TRUE(rig.view.enabledButtons[2]);
    EXPECT_EQ(rig.view.progress, std::string(32, 'o'));

    // The channel item wraps over the programmed channels.
    console().UpDown(0, 1);
    ASSERT_TRUE(rig.settle());
    // The radio's command 0 holds the 1-based channel. A step from the first programmed channel
    // lands on channel 3, skipping the empty channel 2.
    EXPECT_EQ(rig.simAdjust.value(0), 3);
    EXPECT_EQ(rig.view.console.lines[0], "    CH No.: 03 RX = 150.000000, TX = 155.000000  RF "
                                         "Power: Low2  Mode: Narrow");
    console().UpDown(0, 1);
    ASSERT_TRUE(rig.settle());
    // A step past the last programmed channel wraps back to the first.
    EXPECT_EQ(rig.simAdjust.value(0), 1);
}

TEST_F(clsIndOp_RigR71NTest, ChangedItemsAreSentWithTheirFollowers)
{
    ASSERT_TRUE(rig.connect());
    struct Case {
        const char* title;
        int step;
        std::vector<SentCommand> sent;
    } cases[] = {
        {" Power(Hi)", 5, {{9, 205}}},
        // the narrow level follows the wide one
        {"     MOD W", 1, {{12, 101}, {13, 51}}},
        {" MOD Ratio", -28, {{13, 40}}},
        // balance reaches the mid and the narrow byte, one scan after the other
        {"       BAL", 2, {{16, 130}, {18, 130}, {16, 130}, {17, 130}, {16, 130}}},
        {" MOD Ratio", 0, {{13, 40}}},
    };
    // Each case steps one item and then compares only what that step sent, leaving out readouts
    // (command 3).
    for (const Case& c : cases) {
        rig.sent.clear();
        console().UpDown(item(c.title), static_cast<int16_t>(c.step));
        ASSERT_TRUE(rig.settle());
        // For MOD W, 101 with the ratio at 128 gives 101 × 128 / 255 = 50.7, sent as 51. Moving
        // the ratio to 100 gives 39.6, sent as 40, and a zero step still resends it, since any
        // step marks the item.
        EXPECT_EQ(rig.sentExcept(3), c.sent) << c.title;
    }
    // Each sent value also lands in its image byte: the narrow level in 73, and the balance in all
    // three of 67, 81 and 74.
    clsCmcEeprom& img = rig.radio.eepImage();
    EXPECT_EQ(img.ReadByte(130), 205);
    EXPECT_EQ(img.ReadByte(66), 101);
    EXPECT_EQ(img.ReadByte(73), 40);
    EXPECT_EQ(img.ReadByte(67), 130);
    EXPECT_EQ(img.ReadByte(81), 130);
    EXPECT_EQ(img.ReadByte(74), 130);
    // Derived items send nothing of their own and write no byte.
    rig.sent.clear();
    // The LV item only gives a target reading. It has no command, and its byte 136 keeps the
    // seeded 150.
    console().UpDown(item("LV(RX LVA)"), 1);
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(rig.sentExcept(3).empty());
    EXPECT_EQ(img.ReadByte(136), 150);
}

TEST_F(clsIndOp_RigR71NTest, MidBandVariantMovesBalanceAndModulation)
{
    // Bit 0x80 of byte 320 selects the mid-band variant, and byte 80 holds its modulation level.
    rig.sim.image()[320] = 0x80;
    rig.sim.image()[80] = 90;
    ASSERT_TRUE(rig.connect());
    EXPECT_TRUE(rig.ops.flgMid());
    // In that variant balance uses byte 81, and MOD W uses command 14 with the value from byte 80.
    EXPECT_EQ(console().EeAdr(rig.ops.idxBal), 81);
    EXPECT_EQ(console().E8Command(rig.ops.idxModW), 14);
    EXPECT_EQ(console().Value(rig.ops.idxModW), 90);

    rig.sent.clear();
    console().UpDown(rig.ops.idxBal, 2);
    ASSERT_TRUE(rig.settle());
    // The balance step now sends to 18 and 17 and never to 16.
    EXPECT_EQ(rig.sentExcept(3), (std::vector<SentCommand>{{18, 130}, {17, 130}, {18, 130}}));
    rig.sent.clear();
    console().UpDown(rig.ops.idxModW, 1);
    ASSERT_TRUE(rig.settle());
    ASSERT_FALSE(rig.sentExcept(3).empty());
    // Only the first send is pinned down. It carries 90 + 1, which is also written to byte 80.
    EXPECT_EQ(rig.sentExcept(3)[0], (SentCommand{14, 91}));
    EXPECT_EQ(rig.radio.eepImage().ReadByte(80), 91);

    // A reset gives the normal addresses back.
    rig.ops.RigOpFunc_ResetAll();
    // ResetAll puts back the normal address and command of both items.
    EXPECT_EQ(console().EeAdr(rig.ops.idxBal), 67);
    EXPECT_EQ(console().E8Command(rig.ops.idxBal), 16);
    EXPECT_EQ(console().EeAdr(rig.ops.idxModW), 66);
}

TEST_F(clsIndOp_RigR71NTest, PauseAfterADirectCommand)
{
    ASSERT_TRUE(rig.connect());
    rig.sent.clear();
    console().UpDown(item(" Power(Hi)"), 1);
    // Runs until the Power(Hi) send has gone out and the sequence is idle, so the item's pause
    // starts from here.
    ASSERT_TRUE(rig.runUntil([&] { return !rig.sent.empty(); }));
    ASSERT_TRUE(rig.runUntil([&] { return !rig.seq.OpRunning(); }));
    // Nothing else moves while the pause runs.
    console().UpDown(item(" Power(L2)"), 1);
    // 150 into the default pause of 200, the second changed item is still held back.
    rig.clock.Advance(150);
    EXPECT_EQ(rig.sent.size(), 1u);
    // Within at most 400 more it goes out with L2's seeded 150 plus the step.
    ASSERT_TRUE(rig.runUntil([&] { return rig.sent.size() == 2; }, 400));
    EXPECT_EQ(rig.sent[1], (SentCommand{10, 151}));
}

TEST_F(clsIndOp_RigR71NTest, ReloadReadsEveryLineOnce)
{
    ASSERT_TRUE(rig.connect());
    rig.sent.clear();
    // Idle passes after a connect send no readout at all, however long they run.
    rig.clock.Advance(2000);
    EXPECT_EQ(rig.countOf(3), 0); // passes skip the readouts
    rig.ops.RigOpFunc_ClickCmd00(1);
    ASSERT_TRUE(rig.settle());
    // Reload reads all 14 readout lines once, five A/D and nine D/A, the same counts the reconnect
    // test sees as line writes.
    EXPECT_EQ(rig.countOf(3), 14);
    // Reload outside the cycle only stops a procedure.
    rig.ops.RigOpFunc_ResetAll();
    rig.sent.clear();
    rig.ops.RigOpFunc_ClickCmd00(1);
    rig.clock.Advance(1000);
    EXPECT_TRUE(rig.sent.empty());
    // With no connection, the click sends nothing and the state stays at 0.
    EXPECT_EQ(rig.ops.opState(), 0);
}

TEST_F(clsIndOp_RigR71NTest, ParameterDisplayOpensAndCloses)
{
    // Disp para while shielded does nothing.
    rig.ops.RigOpFunc_ClickCmd00(2);
    rig.clock.Advance(200);
    EXPECT_EQ(rig.ops.opState(), 0);

    ASSERT_TRUE(rig.connect());
    // After a connect, button 2 runs the state machine to 29, where the parameter text is shown.
    rig.ops.RigOpFunc_ClickCmd00(2);
    ASSERT_TRUE(rig.runUntil([&] { return rig.ops.opState() == 29; }));
    tick();
    // One tick later the shown text equals the listing built from the host's image, written
    // exactly once. The display panel replaces the console, Connect and Reload are disabled, and
    // the display is marked default.
    EXPECT_EQ(rig.view.dispPara, rig.ops.eep().RigR71NEep_DispPara());
    EXPECT_EQ(rig.view.dispParaWrites, 1);
    EXPECT_TRUE(rig.view.panels[3]);
    EXPECT_FALSE(rig.view.panels[1]);
    EXPECT_FALSE(rig.view.enabledButtons[0]);
    EXPECT_FALSE(rig.view.enabledButtons[1]);
    EXPECT_TRUE(rig.view.dispParaDefault);

    rig.view.focusLog.clear();
    // A second click leaves state 29.
    rig.ops.RigOpFunc_ClickCmd00(2);
    ASSERT_TRUE(rig.runUntil([&] { return rig.ops.opState() != 29; }));
    // The display hands the focus to its button; the console panel, visible again,
    // takes it in the same tick.
    EXPECT_EQ(rig.view.focusLog, (std::vector<std::string>{"cmd00(2)", "lboConsole"}));
    tick();
    EXPECT_TRUE(rig.ops.RigR71NProp_EditEnabled());
    EXPECT_FALSE(rig.view.dispParaDefault);
    // Closing restores editing, drops the default mark and does not write the text again.
    EXPECT_EQ(rig.view.dispParaWrites, 1);
}

TEST_F(clsIndOp_RigR71NTest, PortChangeResetsOnlyForANewNumber)
{
    ASSERT_TRUE(rig.connect());
    // The same port number keeps the connection and editing.
    rig.ops.RigOpFunc_SetComPortNo(1);
    EXPECT_TRUE(rig.ops.RigR71NProp_EditEnabled());
    // A new number resets to state 0, hands the number to the sequence and closes the link.
    rig.ops.RigOpFunc_SetComPortNo(3);
    EXPECT_EQ(rig.ops.opState(), 0);
    EXPECT_EQ(rig.seq.ComPortNo(), 3);
    EXPECT_FALSE(rig.com.comOpen());
}

TEST_F(clsIndOp_RigR71NTest, SubCodeCheck)
{
    struct Case {
        const char* sub;
        bool legal;
    } cases[] = {{"0000", true}, {"00FF", true},  {"0100", true},  {"0150", true}, {"0199", true},
                 {"01FF", true}, {"0200", false}, {"1000", false}, {"0", true},    {"", true}};
    // Codes starting with 00 or 01 pass with any last two digits, 02 and 10 do not, and codes
    // shorter than two characters pass.
    for (const Case& c : cases)
        EXPECT_EQ(rig.ops.RigOpFunc_CheckSubNameLegal(c.sub), c.legal) << c.sub;
}

TEST_F(clsIndOp_RigR71NTest, RefusedSubCodeIsReportedAndResets)
{
    // The simulated radio gives sub code 0x0200, which the check above refuses. The connect ends
    // with the sequence's sub code error and falls back to state 0.
    rig.sim.config().subCode = 0x0200;
    rig.ops.RigOpFunc_ClickCmd00(0);
    ASSERT_TRUE(rig.runUntil([&] { return !rig.view.reports.empty(); }));
    EXPECT_EQ(rig.view.reports[0].sequencerError, clsCmcQdx3Sequence::ErrSubCode);
    EXPECT_EQ(rig.ops.opState(), 0);
}

TEST_F(clsIndOp_RigR71NTest, BadReadoutAnswerIsALinkError)
{
    // The radio answers readings with another model's code.
    rig.sim.addHandler(0xE8, [](sim::SimRadio& r, const sim::SimFrame& f) {
        // Only readout requests, 7 bytes with 3 in the fifth, are answered here. Returning false
        // leaves every other frame to the simulated radio.
        if (f.body.size() != 7 || f.body[4] != 3) return false;
        // The second code byte differs from the radio's own, so the host's answer check refuses
        // the frame.
        r.sendFrame(0xE8, {0x27, 0x28, 0x01, 0x00, 0x03, '1', '0'});
        return true;
    });
    rig.ops.RigOpFunc_ClickCmd00(0);
    ASSERT_TRUE(rig.runUntil([&] { return !rig.view.reports.empty(); }));
    // A refused answer is reported with neither a sequence nor a driver code. The connect ends in
    // state 0, and the A/D value and lines keep their unread form.
    EXPECT_EQ(rig.view.reports[0].sequencerError, 0);
    EXPECT_EQ(rig.view.reports[0].driverError, 0);
    EXPECT_EQ(rig.ops.opState(), 0);
    EXPECT_EQ(rig.ops.adValue(0), -1);
    EXPECT_EQ(rig.view.ad.lines, (std::vector<std::string>{"[A/D]", "----"}));
}

TEST_F(clsIndOp_RigR71NTest, SilentRadioIsReportedByTheLink)
{
    ASSERT_TRUE(rig.connect());
    // With the radio silent, Reload's readouts get no answer and the driver reports no-answer.
    // Within 500 more, the state is 0 and the link is closed.
    rig.sim.setFault(sim::Fault::NoAnswer);
    rig.ops.RigOpFunc_ClickCmd00(1);
    ASSERT_TRUE(rig.runUntil([&] { return !rig.view.reports.empty(); }));
    EXPECT_EQ(rig.view.reports[0].driverError, clsCmcQdx3Drv::ErrNoAnswer);
    rig.clock.Advance(500);
    EXPECT_EQ(rig.ops.opState(), 0);
    EXPECT_FALSE(rig.com.comOpen());
}

// ---- procedures --------------------------------------------------------------------

namespace
{

// Adds a detector model to the simulated radio, plus helpers that run one procedure to its end and
// pick out the values sent with one command.
class ProcedureTest : public clsIndOp_RigR71NTest
{
protected:
    // Readings of the radio by A/D channel; a negative answer leaves the channel to the
    // simulated radio's own model.
    void readings(std::function<int(int channel)> reading)
    {
        // The request's channel comes from its two hex digit characters. The answer repeats the
        // request's four code bytes, then 3 and the reading as two hex digits.
        rig.sim.addHandler(0xE8, [this, reading](sim::SimRadio& r, const sim::SimFrame& f) {
            if (f.body.size() != 7 || f.body[4] != 3) return false;
            const int ch = HexDigitValue(f.body[5]) * 16 + HexDigitValue(f.body[6]);
            const int v = reading(ch);
            if (v < 0) return false;
            rig.sent.push_back({3, ch}); // answered here, so the rig's log misses it
            const std::string digits = Hex2(static_cast<uint16_t>(v));
            r.sendFrame(0xE8, {f.body[0], f.body[1], f.body[2], f.body[3], 3,
                               static_cast<uint8_t>(digits[0]), static_cast<uint8_t>(digits[1])});
            return true;
        });
    }
    // Marks Enter on an item and runs until its procedure has ended.
    bool enterAndFinish(int16_t index)
    {
        console().EnterPushed(index);
        // A procedure must start within 5000. Settling gets a long limit of 600000, since a sweep
        // steps through every setting.
        if (!rig.runUntil([&] { return rig.ops.procNo() != 0; }, 5000)) return false;
        return rig.settle(600000);
    }
    std::vector<int> valuesSent(int command) const
    {
        std::vector<int> out;
        for (const SentCommand& c : rig.sent)
            if (c.command == command) out.push_back(c.value);
        return out;
    }
};

} // namespace

TEST_F(ProcedureTest, RssiStoresS3ThenS1OnEnter)
{
    int sd = 120;
    // The detector on channel 4 reads whatever sd holds. Other channels keep the simulated radio's
    // model.
    readings([&](int ch) { return ch == 4 ? sd : -1; });
    ASSERT_TRUE(rig.connect());
    const int16_t rssi = rig.ops.idxRssi;
    console().EnterPushed(rssi);
    ASSERT_TRUE(rig.runUntil([&] { return rig.ops.procNo() != 0; }));
    // The first Enter starts the procedure and prompts for the S3 level.
    EXPECT_EQ(rig.view.console.lines[rssi], "      RSSI: RSSI S3 Level ");

    // Without Enter the procedure keeps reading the detector.
    rig.sent.clear();
    rig.clock.Advance(3000);
    EXPECT_GE(rig.countOf(3), 5);
    EXPECT_TRUE(rig.sentExcept(3).empty());
    EXPECT_NE(rig.ops.procNo(), 0);

    console().EnterPushed(rssi);
    // The second Enter stores the current reading as S3: command 22 and image byte 132 both get
    // 120.
    ASSERT_TRUE(rig.runUntil([&] { return rig.simAdjust.value(22) >= 0; }));
    EXPECT_EQ(rig.simAdjust.value(22), 120);
    EXPECT_EQ(rig.radio.eepImage().ReadByte(132), 120);
    ASSERT_TRUE(
        rig.runUntil([&] { return rig.view.console.lines[rssi] == "      RSSI: RSSI S1 Level "; }));

    // After the prompt turns to S1 the reading moves to 33. A third Enter stores it through
    // command 21 and byte 131, ends the procedure with one beep and brings back the start prompt.
    sd = 33;
    rig.clock.Advance(1000);
    console().EnterPushed(rssi);
    ASSERT_TRUE(rig.runUntil([&] { return rig.ops.procNo() == 0; }));
    EXPECT_EQ(rig.simAdjust.value(21), 33);
    EXPECT_EQ(rig.radio.eepImage().ReadByte(131), 33);
    EXPECT_EQ(rig.view.beeps, 1);
    EXPECT_EQ(rig.view.console.lines[rssi], "      RSSI: [Enter] to Start");
}

TEST_F(ProcedureTest, BandPassSweepEndsInTheMiddleOfThePeak)
{
    struct Case {
        const char* name;
        std::function<int(int)> detector; // reading for a T1 setting
        int expected;
    } cases[] = {
        {"plateau", [](int t1) { return t1 >= 100 && t1 <= 104 ? 200 : 100; }, 102},
        {"peak at 0", [](int t1) { return t1 == 0 ? 90 : 80; }, 0},
        {"peak at the top", [](int t1) { return t1; }, 255},
        {"flat", [](int) { return 50; }, 127},
    };
    const std::function<int(int)>* detector = nullptr;
    // Channel 4 answers with the current case's detector for the T1 setting last sent with command
    // 19, taken as 0 when the value is negative.
    readings([&](int ch) {
        if (ch != 4 || detector == nullptr) return -1;
        return (*detector)(std::max(rig.simAdjust.value(19), 0));
    });
    ASSERT_TRUE(rig.connect());
    const int16_t t1 = rig.ops.idxBpfT1;
    // The result is the middle of the highest readings. The plateau 100 to 104 gives 102, a single
    // top at 0 gives 0, and a rising detector gives 255. A flat detector spans the whole range,
    // giving (0 + 255) / 2 = 127.
    for (const Case& c : cases) {
        detector = &c.detector;
        rig.sent.clear();
        console().EnterPushed(t1);
        ASSERT_TRUE(rig.runUntil([&] { return rig.ops.procNo() != 0; }, 5000)) << c.name;
        // From column 38 the line shows the sweep's state.
        EXPECT_EQ(rig.view.console.lines[t1].substr(38), " Sweeping") << c.name;
        ASSERT_TRUE(rig.settle(600000)) << c.name;
        EXPECT_EQ(console().Value(t1), c.expected) << c.name;
        EXPECT_EQ(rig.simAdjust.value(19), c.expected) << c.name;
        EXPECT_EQ(rig.radio.eepImage().ReadByte(52), c.expected) << c.name;
        // The start settings, every setting once in steps of 1, then the result.
        const std::vector<int> sent = valuesSent(19);
        // Two start settings, then the 256 settings from 0 upward, then the result.
        ASSERT_EQ(sent.size(), 2u + 256u + 1u) << c.name;
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(sent[2 + k], k) << c.name;
        EXPECT_EQ(sent.back(), c.expected);
        EXPECT_TRUE(valuesSent(20).empty()) << c.name;
        // After the sweep the item's pause is back at the default 200.
        EXPECT_EQ(console().WaitAfterE8(t1), 200);
        EXPECT_EQ(rig.view.console.lines[t1].substr(38), " [Enter] to Sweep") << c.name;
    }
    // One beep for each of the four finished sweeps.
    EXPECT_EQ(rig.view.beeps, 4);
}

TEST_F(ProcedureTest, BandPassSweepOfBothFiltersTakesEverySecondSetting)
{
    ASSERT_TRUE(rig.connect());
    rig.sent.clear();
    const int16_t all = item("   BPF ALL");
    // BPF ALL sweeps T1 and T2 together.
    ASSERT_TRUE(enterAndFinish(all));
    // The simulated detector peaks with T1 at 0x78; T2's centre 0x8C lies beyond 128.
    EXPECT_EQ(console().Value(rig.ops.idxBpfT1), 0x78);
    // idxBpfT1 + 1 is T2. Its result stops at 128, the top of this sweep.
    EXPECT_EQ(console().Value(rig.ops.idxBpfT1 + 1), 128);
    for (int cmd : {19, 20}) {
        const std::vector<int> sent = valuesSent(cmd);
        ASSERT_GE(sent.size(), 65u);
        // Settings 0, 2, ... 128 in a row, then the result.
        const auto two = std::find(sent.begin(), sent.end(), 2);
        ASSERT_TRUE(two != sent.begin() && two + 64 <= sent.end());
        const auto zero = two - 1;
        for (int k = 0; k <= 64; ++k)
            EXPECT_EQ(zero[k], 2 * k);
        EXPECT_EQ(*std::max_element(sent.begin(), sent.end()), 128);
    }
    EXPECT_EQ(rig.view.console.lines[all], "   BPF ALL: [Enter] to Sweep");
}

TEST_F(ProcedureTest, LvaBisectionFindsTheTarget)
{
    struct Case {
        const char* name;
        bool falling;
        int target;
        int expected;
        bool failed;
    } cases[] = {
        {"rising", false, 150, 150, false},          {"falling", true, 150, 105, false},
        {"target at the top", false, 255, 70, true}, {"target at the bottom", false, 0, 70, true},
        {"near the top", false, 254, 254, false},
    };
    bool falling = false;
    // Channel 5 reads the RX LVA setting sent with command 6, or its mirror 255 - setting when the
    // case is falling.
    readings([&](int ch) {
        if (ch != 5) return -1;
        const int lva = std::max(rig.simAdjust.value(6), 0);
        return falling ? 255 - lva : lva;
    });
    ASSERT_TRUE(rig.connect());
    const int16_t rx = rig.ops.idxRxLva;
    for (const Case& c : cases) {
        falling = c.falling;
        // The LV item gives the target reading, and the RX LVA item restarts at 70 for each case.
        console().Value(rig.ops.idxLvRxLva, static_cast<int16_t>(c.target));
        console().Value(rx, 70);
        ASSERT_TRUE(rig.settle()) << c.name;
        ASSERT_TRUE(enterAndFinish(rx)) << c.name;
        // Rising, the setting equals the target. Falling, 255 - 105 = 150 gives 105. Targets 255
        // and 0 end as failures: the item goes back to its start of 70, the failure flag is set
        // and the line says so. 254 is still found.
        EXPECT_EQ(console().Value(rx), c.expected) << c.name;
        EXPECT_EQ(rig.simAdjust.value(6), c.expected) << c.name;
        EXPECT_EQ(rig.ops.lvaFailed(0), c.failed) << c.name;
        const std::string& line = rig.view.console.lines[rx];
        EXPECT_EQ(line.find("(Auto Adjust Failed)") != std::string::npos, c.failed) << line;
        // After the procedure the item's pause is 500.
        EXPECT_EQ(console().WaitAfterE8(rx), 500);
    }
    // TX LVA was not touched.
    EXPECT_EQ(console().Value(rx + 1), 80);
    EXPECT_FALSE(rig.ops.lvaFailed(1));
}

TEST_F(ProcedureTest, ButtonsAbandonARunningProcedure)
{
    ASSERT_TRUE(rig.connect());
    const int16_t t1 = rig.ops.idxBpfT1;
    console().EnterPushed(t1);
    // procNo is 15 while T1 sweeps.
    ASSERT_TRUE(rig.runUntil([&] { return rig.ops.procNo() == 15; }));
    rig.clock.Advance(2000);
    // Enter on the sweeping item is ignored.
    console().EnterPushed(t1);
    rig.clock.Advance(500);
    EXPECT_EQ(rig.ops.procNo(), 15);
    // Disp para drops the procedure at once, before any tick, and then opens the display.
    rig.ops.RigOpFunc_ClickCmd00(2);
    EXPECT_EQ(rig.ops.procNo(), 0);
    ASSERT_TRUE(rig.runUntil([&] { return rig.ops.opState() == 29; }));
    rig.ops.RigOpFunc_ClickCmd00(2);
    ASSERT_TRUE(rig.settle());
    // Closing the display leaves the item's line at its start prompt.
    EXPECT_EQ(rig.view.console.lines[t1].substr(38), " [Enter] to Sweep");
    // A later Enter starts from the first step: the sweep covers all settings again.
    rig.sent.clear();
    ASSERT_TRUE(enterAndFinish(t1));
    EXPECT_EQ(valuesSent(19).size(), 2u + 256u + 1u);
}

TEST_F(ProcedureTest, BandPassSweepOfT2AloneLeavesT1)
{
    ASSERT_TRUE(rig.connect());
    rig.sent.clear();
    const int16_t t2 = static_cast<int16_t>(rig.ops.idxBpfT1 + 1);
    ASSERT_TRUE(enterAndFinish(t2));
    // T2 sweeps alone with command 20 and ends at the simulated radio's centre. T1 keeps its
    // seeded 110 and gets no command.
    EXPECT_EQ(console().Value(t2), sim::SimRadioAdjust::kT2Centre);
    EXPECT_EQ(console().Value(rig.ops.idxBpfT1), 110);
    EXPECT_TRUE(valuesSent(19).empty());
    EXPECT_EQ(valuesSent(20).size(), 2u + 256u + 1u);
}

TEST_F(clsIndOp_RigR71NTest, ReconnectWritesEveryReadoutLineAgain)
{
    ASSERT_TRUE(rig.connect());
    const std::vector<std::string> ad = rig.view.ad.lines;
    const std::vector<std::string> da = rig.view.da.lines;
    // The write counters are cleared so the second connect's writes can be counted on their own.
    rig.view.ad.writes = 0;
    rig.view.da.writes = 0;
    ASSERT_TRUE(rig.connect());
    EXPECT_EQ(rig.view.ad.lines, ad);
    EXPECT_EQ(rig.view.da.lines, da);
    // Although the values are unchanged, all five A/D and all nine D/A lines are written again.
    EXPECT_EQ(rig.view.ad.writes, 5);
    EXPECT_EQ(rig.view.da.writes, 9);
}
