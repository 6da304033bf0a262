#include "model/datChLayout.h"

// Shorter first tables whose remaining rows lie in the extension area at the
// end of the used image; no selective-group list.
// clang-format off
const datChLayout gDatChLayout = {
    {
        // first, last row; flags; row 0; stride; split; extension; count byte; cap
        {0,  0,   0,  -1,      0,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_None
        {0,  5,   1,  0x0FB5,  4,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_CRange_I
        {0,  5,   1,  0x0FCD,  4,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_CRange_G
        {0,  39,  1,  0x0C7B,  6,   datChNoSplit,  0,       0x0C7A,        40  }, // CHK_5Digit
        {0,  0,   0,  -1,      0,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_SelGrp
        {0,  26,  0,  0x0FED,  10,  datChNoSplit,  0,       datChNoCount,  0   }, // CHK_SysMess
        {0,  43,  1,  0x061C,  29,  40,            0x166F,  datChNoCount,  0   }, // CHK_DirM
        {1,  30,  0,  0x0AA4,  10,  datChNoSplit,  0,       datChNoCount,  0   }, // CHK_StCall
        {0,  15,  1,  0x0BF0,  4,   datChNoSplit,  0,       0x0BEF,        40  }, // CHK_Groups
        {0,  63,  1,  0x0D87,  3,   40,            0x1627,  0x0D86,        64  }, // CHK_HuntCh
        {0,  9,   1,  0x0EE4,  4,   4,             0x16E3,  0x0EE3,        10  }, // CHK_PrefNdd
        {0,  99,  1,  0x0E02,  2,   datChNoSplit,  0,       0x0E01,        100 }, // CHK_Aad
        {0,  39,  1,  0x043C,  12,  datChNoSplit,  0,       datChNoCount,  0   }, // CHK_BlockFreq
        {0,  31,  3,  0x01A8,  18,  datChNoSplit,  0,       datChNoCount,  0   }, // CHK_Conv
        {0,  4,   0,  0x0432,  1,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_Scrm
        {0,  0,   0,  -1,      0,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_Dtmf
        {0,  15,  1,  0x0168,  2,   datChNoSplit,  0,       datChNoCount,  0   }, // CHK_CEdit
    },
    0x128B, 0x128F, // call-range length words
    0x12C9,         // call-range length bytes
    0x013E,         // selected status-call entry
    0x0F2D,         // home AAD entry
    0x1307,         // AAD texts
    0x7FFFFFFFu,    // both stored frequencies are 31-bit
};
// clang-format on
