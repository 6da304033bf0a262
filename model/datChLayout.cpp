#include "model/datChLayout.h"

#if PRQX_SERIES != 2

// clang-format off
const datChLayout gDatChLayout = {
    {
        // first, last row; flags; row 0; stride; split; extension; count byte; cap
        {0,  0,   0,  -1,      0,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_None
        {0,  5,   1,  0x1199,  4,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_CRange_I
        {0,  5,   1,  0x11B1,  4,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_CRange_G
        {0,  39,  1,  0x0DFF,  6,   datChNoSplit,  0,       0x0DFE,        64  }, // CHK_5Digit
        {0,  15,  1,  0x0848,  27,  datChNoSplit,  0,       datChNoCount,  0   }, // CHK_SelGrp
        {0,  26,  0,  0x11D1,  8,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_SysMess
        {0,  43,  1,  0x03A4,  27,  datChNoSplit,  0,       datChNoCount,  0   }, // CHK_DirM
        {1,  30,  0,  0x09F8,  8,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_StCall
        {0,  15,  1,  0x0D74,  4,   datChNoSplit,  0,       0x0D73,        64  }, // CHK_Groups
        {0,  63,  1,  0x0F0B,  3,   datChNoSplit,  0,       0x0F0A,        64  }, // CHK_HuntCh
        {0,  9,   1,  0x10B0,  4,   datChNoSplit,  0,       0x10AF,        10  }, // CHK_PrefNdd
        {0,  99,  1,  0x0FCE,  2,   datChNoSplit,  0,       0x0FCD,        100 }, // CHK_Aad
        {0,  39,  1,  0x0B88,  12,  datChNoSplit,  0,       datChNoCount,  0   }, // CHK_BlockFreq
        {0,  31,  3,  0x0160,  18,  datChNoSplit,  0,       datChNoCount,  0   }, // CHK_Conv
        {0,  4,   0,  0x0B7E,  1,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_Scrm
        {0,  0,   0,  -1,      0,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_Dtmf
        {0,  15,  1,  0x0AF8,  2,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_CEdit
    },
    0x13E9, 0x13ED, // call-range length words
    0x1427,         // call-range length bytes
    0x0136,         // selected status-call entry
    0x1111,         // home AAD entry
    0x1465,         // AAD texts
    0xFFFFFFFFu,    // the transmit frequency keeps all 32 bits
};
// clang-format on

#endif
