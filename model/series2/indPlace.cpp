#include "model/indPlace.h"

namespace
{

// Twelve keys of each kind instead of eight, a longer option block, and the
// channel, DTMF, numbering and network blocks packed closer together.
// clang-format off
const indRegionMove kMoves[] = {
    // first series      delta
    {0x0128, 0x012F,  +0x0004}, // conventional keys
    {0x0130, 0x0141,  +0x0008}, // beep tones, password, timers, option bits, horn timer
    {0x0144, 0x0144,  +0x0006}, // emergency switch-on timer
    {0x015E, 0x015F,  +0x0008}, // enable bits
    {0x0AF8, 0x0B37,  -0x0990}, // user characters, clone comments
    {0x0B38, 0x0D67,  -0x074C}, // CTCSS, DTMF, scrambler, block frequencies
    {0x0D68, 0x0F0A,  -0x0184}, // own identity, groups, fleets, numbers, channel limits
    {0x0FCB, 0x10AF,  -0x01CC}, // LZ, LA, AAD, network identity
    {0x10D8, 0x11D0,  -0x01E4}, // protocol timers, call options, MAP27, call ranges
    {0x13E9, 0x1784,  -0x015E}, // range lengths, group number bytes, AAD texts
};
// clang-format on

} // namespace

const indPlaceTable gIndPlaces = {
    kMoves, static_cast<int>(sizeof kMoves / sizeof kMoves[0]),
    0x0FED, 10,
    {10, 5, 5, 5, 3},
};
