#include "adjust/link/clsCmcRadio.h"

namespace
{

// The last four upper-case hex digits of a value.
std::string hex4(int32_t v)
{
    const uint16_t w = static_cast<uint16_t>(v);
    return Hex2(w >> 8) + Hex2(w & 0xFF);
}

} // namespace

void clsCmcRadio::cloneWriteAdrList_Add(int32_t adr0, int32_t adr1)
{
    cloneWriteAdrList_ += hex4(adr0) + "-" + hex4(adr1) + ",";
}
