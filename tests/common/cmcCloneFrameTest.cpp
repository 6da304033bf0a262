/*
 * Checks the clone frame encoders: request frames with their preamble, hex data bodies with a
 * checksum, the size of each data block, and the end frame with its modulo-256 frame count. Hex
 * and Fe render the expected bytes as spaced upper-case hex for exact comparison.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/cmcCloneFrame.h"

namespace
{
// Two-digit upper-case bytes separated by single spaces, with no leading space.
std::string Hex(const cmcBuff& b)
{
    std::string s;
    char t[4];
    for (int32_t i = 0; i < b.Length(); ++i) {
        std::snprintf(t, sizeof t, i ? " %02X" : "%02X", b.Data()[i]);
        s += t;
    }
    return s;
}
std::string Fe(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += i ? " FE" : "FE";
    return s;
}
} // namespace

TEST(cmcCloneFrame, RequestFrames)
{
    struct Case {
        uint8_t cmd;
        int32_t model, sub;
        int preamble;
        std::string bytes;
    } cases[] = {
        {0xE0, 0x2727, 0, 12, Fe(14) + " EE EF E0 27 27 00 00 FD"},
        {0xE2, 0x2527, 0, 48, Fe(50) + " EE EF E2 25 27 00 00 FD"},
        {0xE3, 0x2727, 0x0100, 0, "FE FE EE EF E3 27 27 01 00 FD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(cmcCloneFrame::Request(c.cmd, c.model, c.sub, c.preamble)), c.bytes);
}

TEST(cmcCloneFrame, DataBodiesCarryAddressCountDataAndChecksum)
{
    const uint8_t three[] = {1, 2, 3};
    // The bytes 01 00 03 01 02 03 sum to 0x0A, and the checksum F6 brings the total to 0x100,
    // which is 0 modulo 256.
    EXPECT_EQ(cmcCloneFrame::DataBody(0x0100, three, 3), "010003010203F6");
    uint8_t sixteen[16];
    for (int i = 0; i < 16; ++i)
        sixteen[i] = static_cast<uint8_t>(0xF0 + i);
    const std::string body = cmcCloneFrame::DataBody(0x0120, sixteen, 16);
    // 20 bytes (2 address, 1 count, 16 data, 1 checksum) at two hex characters each make 40.
    EXPECT_EQ(body.size(), 40u);
    int sum = 0;
    for (size_t i = 0; i < body.size(); i += 2)
        sum += std::stoi(body.substr(i, 2), nullptr, 16);
    EXPECT_EQ(sum % 256, 0);
    EXPECT_EQ(body.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    cmcBuff frame;
    cmcCloneFrame::AppendData(frame, 2, 0x0100, three, 3);
    // A preamble of 2 yields four FE bytes, and the body appears as the character codes of its hex
    // digits.
    EXPECT_EQ(Hex(frame), "FE FE FE FE EE EF E4 30 31 30 30 30 33 30 31 30 32 30 33 46 36 FD");
}

TEST(cmcCloneFrame, BlocksEndAtSixteenByteBoundariesAndRangeEnds)
{
    struct Case {
        int32_t address, last;
        int count;
    } cases[] = {
        {0x0105, 0x0112, 11}, {0x0110, 0x0112, 3}, {0x0100, 0x1FDF, 16},
        {0x1FD0, 0x1FDF, 16}, {0x1FDF, 0x1FDF, 1}, {0x000F, 0x0100, 1},
    };
    // A block runs to the next 16-byte boundary or to last, whichever comes first. From 0x0105
    // that is 0x010F, which gives 11 bytes; from 0x000F it gives 1.
    for (const auto& c : cases)
        EXPECT_EQ(cmcCloneFrame::BlockCount(c.address, c.last), c.count) << c.address;
}

TEST(cmcCloneFrame, EndFrameCountsFramesModulo256)
{
    struct Case {
        int32_t frames;
        const char* digits;
    } cases[] = {{37, "25"}, {300, "2C"}, {0, "00"}, {255, "FF"}, {256, "00"}};
    // 300 modulo 256 is 44, printed as 2C; 256 wraps to 00.
    for (const auto& c : cases)
        EXPECT_EQ(cmcCloneFrame::CountDigits(c.frames), c.digits);

    std::string id;
    for (int i = 0; i < cmcMakerIdSize; ++i) {
        char t[4];
        std::snprintf(t, sizeof t, " %02X", cmcMakerId[i]);
        id += t;
    }
    // With true, the end frame carries the count digits as character codes before FD; with false,
    // it omits them.
    EXPECT_EQ(Hex(cmcCloneFrame::End(true, 37)), "FE FE EE EF E5" + id + " 32 35 FD");
    EXPECT_EQ(Hex(cmcCloneFrame::End(false, 37)), "FE FE EE EF E5" + id + " FD");
}
