/*
 * Checks the fixed-width text that clsReadoutFormat builds for A/D and D/A readout lines, and its
 * fixed-point number formatting, against tables of expected strings. Each line pairs a label with
 * the raw 0–255 reading, padded to three places, then with the reading in two-digit hex with an h
 * suffix, then with the scaled value. A line index past the last label gives an empty string.
 */
#include "adjust/app/clsReadoutFormat.h"

#include <gtest/gtest.h>

TEST(clsReadoutFormat, AdLines)
{
    // Each row holds a line index, the raw byte and the exact expected text. On the TEMPS line,
    // readings 0 and 255 give "*Error" in place of a temperature, while 1 and 254 still convert.
    struct Case {
        int line, reading;
        std::string text;
    } cases[] = {
        {0, 200, "VIN  :200:C8h:  7.84V"},
        {0, 255, "VIN  :255:FFh: 10.00V"},
        {0, 0, "VIN  :  0:00h:  0.00V"},
        {1, 150, "TEMPS:150:96h: 16.40'C"},
        {1, 128, "TEMPS:128:80h:  9.27'C"},
        {1, 200, "TEMPS:200:C8h: 37.41'C"},
        {1, 0, "TEMPS:  0:00h:*Error"},
        {1, 255, "TEMPS:255:FFh:*Error"},
        {1, 1, "TEMPS:  1:01h:-70.19'C"},
        {1, 254, "TEMPS:254:FEh:190.15'C"},
        {2, 150, "LVIN :150:96h:  2.94V"},
        {3, 150, "SD   :150:96h:  2.94V"},
        {4, 99, ""},
    };
    // The line and reading are streamed into the failure message, so a failing row names itself
    // and the remaining rows still run.
    for (const Case& c : cases)
        EXPECT_EQ(clsReadoutFormat::AdLine(c.line, c.reading), c.text)
            << c.line << " " << c.reading;
}

TEST(clsReadoutFormat, DaLines)
{
    struct Case {
        int line, reading;
        std::string text;
    } cases[] = {
        {0, 255, "BPF T1 :255:FFh:  5.00V"}, {1, 10, "T2/POW : 10:0Ah:  0.20V"},
        {2, 1, "TX LVA :  1:01h:  0.02V"},   {3, 2, "RX LVA :  2:02h:  0.04V"},
        {4, 51, "REF    : 51:33h:  1.00V"},  {5, 128, "MOD BAL:128:80h: 50.20%"},
        {6, 0, "Dev    :  0:00h:  0.00V"},   {7, 100, "CTCSS  :100:64h:  1.96V"},
        {8, 255, "SQL Lev:255:FFh:100.00%"}, {8, 0, "SQL Lev:  0:00h:  0.00%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clsReadoutFormat::DaLine(c.line, c.reading), c.text)
            << c.line << " " << c.reading;
}

// Passing false as the third argument drops the zero before the point but keeps the sign, as ".50"
// and "-.50" show. A negative value that rounds to zero prints with no minus.
TEST(clsReadoutFormat, FixedPoint)
{
    EXPECT_EQ(clsReadoutFormat::Fixed(136.5, 6), "136.500000");
    EXPECT_EQ(clsReadoutFormat::Fixed(2.345, 2), "2.35"); // halves away from zero
    EXPECT_EQ(clsReadoutFormat::Fixed(-0.001, 2), "0.00");
    EXPECT_EQ(clsReadoutFormat::Fixed(0.5, 2, false), ".50");
    EXPECT_EQ(clsReadoutFormat::Fixed(-0.5, 2, false), "-.50");
    EXPECT_EQ(clsReadoutFormat::Fixed(16.4, 2, false), "16.40");
}
