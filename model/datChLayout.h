#pragma once
#include <cstdint>

inline constexpr int32_t datChNoCount = -1;         // countAdr of a fixed table
inline constexpr int32_t datChNoSplit = 0x7FFFFFFF; // split of a table in one piece

// Where the rows of one record kind lie in the memory image.
struct datChPlace {
    // Row limits; flags bit 0: the row clipboard commands apply.
    int32_t first;
    int32_t last;
    uint8_t flags;
    int32_t base; // row 0; -1: the kind has no rows in this image
    int32_t stride;
    // Long tables continue in an extension area: rows from split on lie
    // at extBase + stride x (row - split).
    int32_t split;
    int32_t extBase;
    int32_t countAdr; // list count byte, -1 for the fixed tables
    int32_t cap;      // highest count the count byte may give
};

// The row layout of this build's series, indexed by record kind 0..16.
struct datChLayout {
    datChPlace kind[17];
    // Call-range length words, 10 bytes a row: minimum at +0, maximum at +2.
    int32_t rangeLenI;
    int32_t rangeLenG;
    int32_t stCallSelected; // selected status-call entry
    int32_t aadHome;        // home AAD row + 1, 0 none
    int32_t aadText;        // AAD texts, 8 characters a row
    uint32_t txFreqMask;    // bits of a stored transmit frequency that count
};

// Defined once per series: model/datChLayout.cpp for the first,
// model/series2/datChLayout.cpp for the second.
extern const datChLayout gDatChLayout;
