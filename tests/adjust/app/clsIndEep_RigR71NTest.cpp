/*
 * Checks clsIndEep_RigR71N, a reading view over a clsCmcEeprom image. It covers channel records of
 * 18 bytes from address 352, the base frequency at 48 and 49, the mid-band flag at 320,
 * four-character byte formats and the parameter listing built from these. Tests write bytes into
 * the image and compare what the view decodes from them.
 */
#include "adjust/app/clsIndEep_RigR71N.h"

#include "adjust/link/clsCmcEeprom.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

class clsIndEep_RigR71NTest : public ::testing::Test
{
protected:
    // Writes channel ch's record: the RX and TX frequencies big-endian at offsets 0 and 4, and the
    // flag bytes at 12 and 13.
    void record(int ch, uint32_t rx, uint32_t tx, uint8_t flags12, uint8_t flags13)
    {
        const int a = 352 + 18 * ch;
        for (int i = 0; i < 4; ++i) {
            eep.WriteByte(a + i, static_cast<uint8_t>(rx >> (24 - 8 * i)));
            eep.WriteByte(a + 4 + i, static_cast<uint8_t>(tx >> (24 - 8 * i)));
        }
        eep.WriteByte(a + 12, flags12);
        eep.WriteByte(a + 13, flags13);
    }

    // Splits the listing at each CR LF. Text after the last one would be dropped, which the check
    // on start catches.
    std::vector<std::string> lines() const
    {
        const std::string text = view.RigR71NEep_DispPara();
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
            out.push_back(text.substr(start, p - start));
        EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
        return out;
    }

    clsCmcEeprom eep;
    clsIndEep_RigR71N view{eep};
};

} // namespace

TEST_F(clsIndEep_RigR71NTest, ChannelRecords)
{
    record(0, 0, 0, 0, 0);
    eep.WriteByte(352 + 18, 0x80); // channel 1: only the mark
    record(2, 136500000, 141000000, 0x01 | 0x40, 0x80);
    record(3, 150000000, 150000000, 0x02 | 0x80, 0x00);
    record(4, 0, 0, 0x03, 0);
    // A record holding only the 0x80 mark counts as programmed, as do the filled records. The
    // all-zero channel 0 and a negative channel do not.
    EXPECT_FALSE(view.RigR71NEep_GetChAppear(352, 0));
    EXPECT_TRUE(view.RigR71NEep_GetChAppear(352, 1));
    EXPECT_TRUE(view.RigR71NEep_GetChAppear(352, 2));
    EXPECT_FALSE(view.RigR71NEep_GetChAppear(352, -1));
    // The first argument is the field's address in channel 0's record, so TX passes 356.
    EXPECT_EQ(view.RigR71NEep_GetChFreqRxReal(352, 2), 136500000);
    EXPECT_EQ(view.RigR71NEep_GetChFreqTxReal(356, 2), 141000000);
    EXPECT_EQ(view.RigR71NEep_GetChRFPower(352, 0), 0);
    // Power is the low two bits of byte 12: 0x01 gives 1, and both 0x02 and 0x03 give 2.
    EXPECT_EQ(view.RigR71NEep_GetChRFPower(352, 2), 1);
    EXPECT_EQ(view.RigR71NEep_GetChRFPower(352, 3), 2);
    EXPECT_EQ(view.RigR71NEep_GetChRFPower(352, 4), 2); // bit 1 wins
    EXPECT_TRUE(view.RigR71NEep_GetChMode(352, 2));
    EXPECT_FALSE(view.RigR71NEep_GetChMode(352, 3));
    // Check_Inh tests one bit of the byte at the given address: bit 7 (0x80) of channel 3's flags
    // and bit 6 (0x40) of channel 2's.
    EXPECT_TRUE(view.Check_Inh(352 + 18 * 3 + 12, 7));
    EXPECT_TRUE(view.Check_Inh(352 + 18 * 2 + 12, 6));
    // Channel names are 1-based.
    EXPECT_EQ(view.RigR71NEep_GetChName(3), "4");
    EXPECT_EQ(view.RigR71NEep_GetChName(11), "12");
}

TEST_F(clsIndEep_RigR71NTest, BaseFrequencyAndMidBand)
{
    struct Case {
        uint8_t hi, lo;
        int32_t hz;
    } cases[] = {{0x05, 0x50, 136000000}, {0x1F, 0x40, 800000000}, {0x1F, 0x41, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        // The base frequency is the big-endian word at 48 in steps of 100000 Hz. 0x0550 = 1360
        // gives 136000000, and 0x1F40 = 8000 gives 800000000. One step more, 8001, reads as 0, as
        // does 0.
        eep.WriteByte(48, c.hi);
        eep.WriteByte(49, c.lo);
        EXPECT_EQ(view.ReadBaseFreqBlock(), c.hz);
    }
    EXPECT_FALSE(view.RigR71NEep_GetMid());
    // Bit 0x80 of byte 320 selects the mid-band variant.
    eep.WriteByte(320, 0x80);
    EXPECT_TRUE(view.RigR71NEep_GetMid());
}

TEST_F(clsIndEep_RigR71NTest, Formats)
{
    // Both formats give four characters. The signed one reads the byte as two's complement: 0xF6 =
    // 246 - 256 = -10.
    EXPECT_EQ(clsIndEep_RigR71N::FmtUnsigned4(0xF6), " 246");
    EXPECT_EQ(clsIndEep_RigR71N::FmtSigned4(0xF6), " -10");
    EXPECT_EQ(clsIndEep_RigR71N::FmtSigned4(0x80), "-128");
    EXPECT_EQ(clsIndEep_RigR71N::FmtSigned4(127), " 127");
    EXPECT_EQ(clsIndEep_RigR71N::FmtUnsigned4(7), "   7");
}

TEST_F(clsIndEep_RigR71NTest, ParameterDisplay)
{
    // Each byte holds the low byte of its own address, so a listed value names the address it came
    // from: POW HI is 130 and BAL W is 67.
    for (int a = 0; a < 400; ++a)
        eep.WriteByte(a, static_cast<uint8_t>(a));
    // Bytes 48 and 49 give a base frequency of 136 MHz, and clearing 320 keeps the normal variant.
    eep.WriteByte(48, 0x05);
    eep.WriteByte(49, 0x50);
    eep.WriteByte(320, 0);
    const std::vector<std::string> l = lines();
    // 66 lines: 15 levels, six slants over seven bands each, four temperature areas, two
    // corrections, the base frequency and two RSSI levels.
    ASSERT_EQ(l.size(), 66u);
    EXPECT_EQ(l[0], "                POW HI Level:  130");
    EXPECT_EQ(l[3], "                 BAL W Level:   67");
    EXPECT_EQ(l[5], "                 MOD W Level:   66");
    EXPECT_EQ(l[7], "             CTCS/DTCS Level:   51");
    EXPECT_EQ(l[8], "                   SQL Level:   19"); // image byte 275 holds 275 & 0xFF
    EXPECT_EQ(l[14], "                TX LVA Level:   61");
    EXPECT_EQ(l[15], "       MOD Slant(Freq) Band0:   88");
    EXPECT_EQ(l[21], "       MOD Slant(Freq) Band6:  124");
    EXPECT_EQ(l[22], "      Tone Slant(Freq) Band0:   87");
    EXPECT_EQ(l[29], "       POW Slant(Freq) Band0:   90");
    EXPECT_EQ(l[36], "       BAL Slant(Freq) Band0:   89");
    EXPECT_EQ(l[43], "    Rx LVA Slant(Freq) Band0:   85");
    EXPECT_EQ(l[50], "    Tx LVA Slant(Freq) Band0:   86");
    EXPECT_EQ(l[56], "    Tx LVA Slant(Freq) Band6:  122");
    EXPECT_EQ(l[57], "        MOD Slant(Temp) Area:   58");
    EXPECT_EQ(l[60], "        BAL Slant(Temp) Area:   59");
    EXPECT_EQ(l[61], "           Tone W Correction:   65");
    EXPECT_EQ(l[62], "           Tone N Correction:   72");
    EXPECT_EQ(l[63], "              Base Frequency:  136.000MHz");
    EXPECT_EQ(l[64], "               RSSI S1 Level:  131");
    EXPECT_EQ(l[65], "               RSSI S3 Level:  132");

    // Signed bytes, and the mid-band variant's wide addresses.
    eep.WriteByte(88, 0xF6);
    // The mid-band variant reads BAL W from 81, MOD W from 80 and Tone W from 79. Byte 88 now
    // lists as signed.
    eep.WriteByte(320, 0x80);
    const std::vector<std::string> m = lines();
    EXPECT_EQ(m[15], "       MOD Slant(Freq) Band0:  -10");
    EXPECT_EQ(m[3], "                 BAL W Level:   81");
    EXPECT_EQ(m[5], "                 MOD W Level:   80");
    EXPECT_EQ(m[61], "           Tone W Correction:   79");
}
