/*
 * Builds the byte frames the programming side sends: requests, data frames and the end frame.
 * Requests are formatted as hex text and converted with cmcHexStrToBuff; data frames carry their
 * body as ASCII hex digits with a trailing checksum; the end frame carries the maker
 * identification and optional count digits. Every builder bounds its preamble below at zero.
 */
#include "common/cmcCloneFrame.h"

#include <algorithm>
#include <cstdio>

#include "common/cmcStrUtil.h"

cmcBuff cmcCloneFrame::Request(uint8_t command, int32_t modelCode, int32_t subCode, int preamble)
{
    char text[64];
    // Codes are masked to 16 bits, so model code 0x12345 is sent as 2345.
    std::snprintf(text, sizeof text, "FEFE EE EF %02X %04X %04X FD", command,
                  static_cast<unsigned>(modelCode) & 0xFFFF,
                  static_cast<unsigned>(subCode) & 0xFFFF);
    cmcBuff out;
    out.AddFill(0xFE, std::max(preamble, 0));
    out.AppendBuff(cmcHexStrToBuff(text));
    return out;
}

int cmcCloneFrame::BlockCount(int32_t address, int32_t last)
{
    // Ends the frame at the next 16-byte boundary. Address 0x0123 with last 0x0200 gives min(13,
    // 222) = 13, so the next frame starts aligned at 0x0130.
    return std::min(16 - address % 16, last - address + 1);
}

std::string cmcCloneFrame::DataBody(int32_t address, const uint8_t* data, int count)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string body;
    uint8_t sum = 0;
    auto add = [&](uint8_t b) {
        body += kHex[b >> 4];
        body += kHex[b & 15];
        sum = static_cast<uint8_t>(sum + b);
    };
    add(static_cast<uint8_t>(address >> 8));
    add(static_cast<uint8_t>(address));
    add(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i)
        add(data[i]);
    // Address 0x0010, count 1, data 0x20 sum to 0x31, so the checksum is 0xCF and the body reads
    // "00100120CF".
    add(static_cast<uint8_t>(-sum));
    return body;
}

void cmcCloneFrame::AppendData(cmcBuff& out, int preamble, int32_t address, const uint8_t* data,
                               int count)
{
    static const uint8_t kHead[] = {0xFE, 0xFE, 0xEE, 0xEF, 0xE4};
    out.AddFill(0xFE, std::max(preamble, 0));
    out.Append(kHead, sizeof kHead);
    const std::string body = DataBody(address, data, count);
    out.Append(reinterpret_cast<const uint8_t*>(body.data()), static_cast<int32_t>(body.size()));
    out.AddByte(0xFD);
}

std::string cmcCloneFrame::CountDigits(int32_t frames)
{
    // Two digits plus the terminator; 300 frames give 0x2C, so "2C".
    char t[4];
    std::snprintf(t, sizeof t, "%02X", static_cast<unsigned>(frames) & 0xFF);
    return t;
}

cmcBuff cmcCloneFrame::End(bool withCount, int32_t frames)
{
    // No preamble, unlike request and data frames.
    static const uint8_t kHead[] = {0xFE, 0xFE, 0xEE, 0xEF, 0xE5};
    cmcBuff out;
    out.Append(kHead, sizeof kHead);
    out.Append(cmcMakerId, cmcMakerIdSize);
    if (withCount) {
        const std::string c = CountDigits(frames);
        out.Append(reinterpret_cast<const uint8_t*>(c.data()), 2);
    }
    out.AddByte(0xFD);
    return out;
}
