#pragma once
// Radio-side frames for the adjust link tests: what a radio puts on the cable.

#include "adjust/link/Common.h"
#include "adjust/link/clsCmcQdx3Drv.h"

#include <string>

namespace adjtest
{

// FE FE, body, FD.
inline Bytes frame(const Bytes& body)
{
    Bytes f{0xFE, 0xFE};
    f.insert(f.end(), body.begin(), body.end());
    f.push_back(0xFD);
    return f;
}

inline Bytes cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The request the driver writes for a payload.
inline Bytes request(const Bytes& payload)
{
    return frame(cat({0xEE, 0xEF}, payload));
}

// Identification answer with a 52-byte information block (byte 0 its length).
inline Bytes e1Body(uint8_t revision = 0x01, Bytes codes = {0x27, 0x27, 0x01, 0x00})
{
    Bytes b = cat({0xEF, 0xEE, 0xE1}, codes);
    Bytes info(52, 0x20);
    info[0] = 52;
    info[35] = revision; // frame position 43
    return cat(b, info);
}

// Data frame body: ASCII hex address, count, data and checksum after EF EE E4.
inline Bytes e4Body(uint16_t adr, const Bytes& data, int sumAdjust = 0)
{
    unsigned sum = (adr >> 8) + (adr & 0xFF) + static_cast<unsigned>(data.size());
    for (uint8_t d : data)
        sum += d;
    const uint8_t check = static_cast<uint8_t>(0x100 - (sum & 0xFF) + sumAdjust);
    std::string text = Hex2(adr >> 8) + Hex2(adr & 0xFF) +
                       Hex2(static_cast<uint16_t>(data.size())) + BytesToHexText(data) +
                       Hex2(check);
    return cat({0xEF, 0xEE, 0xE4}, TextToByteString(text));
}

inline Bytes e5Body(int frames, bool goodId = true)
{
    Bytes id = clsCmcQdx3Drv::MakerId();
    if (!goodId) id[0] ^= 0x01;
    return cat(cat({0xEF, 0xEE, 0xE5}, id), TextToByteString(Hex2(static_cast<uint16_t>(frames))));
}

// Adjust answer: codes, command, value as two ASCII hex digits.
inline Bytes e8Body(uint8_t command, uint8_t value, Bytes codes = {0x27, 0x27, 0x01, 0x00})
{
    return cat(cat(cat({0xEF, 0xEE, 0xE8}, codes), {command}), TextToByteString(Hex2(value)));
}

} // namespace adjtest
