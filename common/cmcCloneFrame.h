#pragma once
#include <cstdint>
#include <string>

#include "common/cmcBuff.h"

// The maker identification carried in every clone end frame, both ways. Its
// first 8 bytes are also the image identity at 0x0100.
inline constexpr uint8_t cmcMakerId[] = {PRQX_MAKER_ID};
inline constexpr int cmcMakerIdSize = 9;

namespace cmcCloneFrameCheck
{
constexpr bool FreeOfFrameBytes(const uint8_t* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] == 0xFE || p[i] == 0xFD) return false;
    return true;
}
} // namespace cmcCloneFrameCheck
static_assert(sizeof cmcMakerId == cmcMakerIdSize, "PRQX_MAKER_ID must hold exactly 9 byte values");
static_assert(cmcCloneFrameCheck::FreeOfFrameBytes(cmcMakerId, cmcMakerIdSize),
              "PRQX_MAKER_ID must contain neither 0xFE nor 0xFD");

// Builders of the frames the programming programs send to the radio. Byte data
// travels as uppercase ASCII hex, codes as decimal-digit codes, so FE and FD
// never occur inside a frame.
class cmcCloneFrame
{
public:
    // preamble x FE, then FE FE EE EF <command> <model code> <sub-code> FD
    // (E0 identify, E2 read, E3 write).
    static cmcBuff Request(uint8_t command, int32_t modelCode, int32_t subCode, int preamble);

    // Data bytes in the frame that starts at `address` and ends at `last` at
    // the latest: up to the next multiple of 16.
    static int BlockCount(int32_t address, int32_t last);

    // The ASCII body of a data frame: address (4 digits), count (2), data
    // (2 each), checksum (2) making the bytes sum to 0 modulo 256.
    static std::string DataBody(int32_t address, const uint8_t* data, int count);

    // Appends preamble x FE, FE FE EE EF E4, the body and FD.
    static void AppendData(cmcBuff& out, int preamble, int32_t address, const uint8_t* data,
                           int count);

    // "%02X" of the frame count modulo 256.
    static std::string CountDigits(int32_t frames);

    // FE FE EE EF E5, the maker identification, the count digits when asked, FD.
    static cmcBuff End(bool withCount, int32_t frames);
};
