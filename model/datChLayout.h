#pragma once
#include <cstdint>

inline constexpr int32_t datChNoCount = -1;         // countAdr of a fixed table
inline constexpr int32_t datChNoSplit = 0x7FFFFFFF; // split of a table in one piece
inline constexpr int datChRangeLenStride = 10;      // bytes of a call-range row's length words
inline constexpr int datChRangeClassStride = 4;     // between two call-range length bytes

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
    // Call-range length words (the fleet bases of the limits), 10 bytes a
    // row: minimum at +0, maximum at +2.
    int32_t rangeLenI;
    int32_t rangeLenG;
    // User-number length byte of call-range row 0, the next rows 4 bytes on:
    // the individual class in bits 0-1 with its set bit 3, the group class in
    // bits 4-5 with its set bit 7. It is byte +2 of call-group row r's MPT
    // number bytes too, so group ranges and call groups share those bits.
    int32_t rangeClass;
    int32_t stCallSelected; // selected status-call entry
    int32_t aadHome;        // home AAD row + 1, 0 none
    int32_t aadText;        // AAD texts, 8 characters a row
    uint32_t txFreqMask;    // bits of a stored transmit frequency that count
};

// Defined once per series: model/datChLayout.cpp for the first,
// model/series2/datChLayout.cpp for the second.
extern const datChLayout gDatChLayout;
